// The reference host's local music module ("modlocalmusicdata"): a library
// held in memory, filled by synchronous folder scans and by added files, and
// shown as the root "本地曲库" with one group per folder (or per artist). It
// reports to "modlocalmusicobserver". It never deletes or changes a file:
// removing songs, even "from disk", only takes them out of the library.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/LocalMusicData.h"

namespace modules {

class MemoryLocalMusicData : public ILocalMusicData {
 public:
  // `all_disks_folder` stands in for "all disks" in the automatic scans.
  explicit MemoryLocalMusicData(std::string all_disks_folder);
  MemoryLocalMusicData(const MemoryLocalMusicData&) = delete;
  MemoryLocalMusicData& operator=(const MemoryLocalMusicData&) = delete;
  ~MemoryLocalMusicData() override;

  // ILocalMusicData:
  int GetWorkState() override;
  void AddFiles(const std::vector<std::string>& paths) override;
  void SetScanFolder(const std::string& folder) override;
  void StartScan() override;
  void PauseScan() override;
  void ResumeScan() override;
  void StopScan() override;
  void RecognizeList(CSongListBase* list) override;
  void RecognizeSongs(const Rows& rows) override;
  void PauseRecognize() override;
  void ResumeRecognize() override;
  void StopRecognize() override;
  void SetArrangeType(int grouping, int flag) override;
  bool GetRootList(CSongListBase*& out) override;
  void SetCurList(CSongListBase* list) override;
  bool GetCurList(CSongListBase*& out) override;
  void SortCurList(int key) override;
  int FindGroup(const std::string& name) override;
  void RemoveGroup(CSongListBase* group, bool from_disk) override;
  void RenameGroup(CSongListBase* group, const std::string& name) override;
  bool GetSongsByRows(const Rows& rows, SongList& out) override;
  void RemoveSongs(const Rows& rows) override;
  void DeleteSongFiles(const Rows& rows) override;
  CSongInfoBase* GetSongByRow(int row) override;
  void SaveSongInfo(CSongInfoBase* song) override;
  void OpenSongFolder(int row) override;
  void OpenFolder(const std::string& path) override;
  void SearchSongs(const std::string& text) override;
  int GetSongCount() override;
  void PlaySongs(int whole, const Rows& rows) override;
  void OpenCopyTool(const std::string& source, const std::string& text, const SongList& songs,
                    const std::string& panel, int* out) override;

 private:
  // Scans `folder` and its sub-folders; the count of songs added.
  int ScanFolder(const std::string& folder);
  // Adds the music file at `path` unless the library holds it; true when added.
  bool AddFile(const std::string& path);
  // The folder that scan type `type` walks; empty for none.
  std::string FolderForScan(int type) const;
  // Builds the groups again from the songs; the current list becomes the root.
  void RebuildGroups();
  std::string GroupKey(const CSongInfoBase& song) const;
  bool Owns(const CSongListBase* list) const;
  void Remove(const SongList& songs);
  void AnnounceRoot();

  std::unique_ptr<CSongListBase> root_;
  std::unique_ptr<CSongListBase> search_result_;
  std::vector<std::unique_ptr<CSongListBase>> groups_;
  std::vector<std::unique_ptr<CSongInfoBase>> songs_;
  // Names given to groups by RenameGroup, by group key.
  std::map<std::string, std::string> renamed_;
  CSongListBase* cur_ = nullptr;
  std::string scan_folder_;
  std::string all_disks_folder_;
  int grouping_ = 0;
  int work_state_ = kLocalIdle;
};

}  // namespace modules
