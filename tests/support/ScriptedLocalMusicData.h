// The local music module of the test host: a root list whose children are
// the groups, a current list, a work state, and a record of every call. The
// groups are the test's own, not built from scanned folders as in the
// reference module (MemoryLocalMusicData); where the module's answer matters
// to the pages it answers as the reference does (a current-list change sends
// its message, checked against the reference in ReferenceModules_test).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CallRecorder.h"
#include "datadef/SongInfoBase.h"
#include "datadef/SongListBase.h"
#include "host/LocalMusicData.h"

class ScriptedLocalMusicData : public ILocalMusicData, public CallRecorder {
 public:
  ScriptedLocalMusicData();
  ~ScriptedLocalMusicData() override;

  CSongListBase* root() { return root_.get(); }
  // A child of the root.
  CSongListBase* AddGroup(const std::string& name, int kind = kListKindDirectory,
                          const std::string& folder = "");
  // A song in `group` (and in the root's list of all songs).
  CSongInfoBase* AddSong(CSongListBase* group, const std::string& name,
                         const std::string& artist = "", const std::string& album = "",
                         const std::string& path = "", std::int64_t size = 3 * 1024 * 1024,
                         int format = kFormatMp3);
  void SetWorkState(int state) { work_state_ = state; }
  void SetRootAvailable(bool available) { root_available_ = available; }
  // -1: count the root's songs.
  void SetSongCount(int count) { song_count_ = count; }
  CSongListBase* cur_list() const { return cur_; }
  void SetCurListDirect(CSongListBase* list) { cur_ = list; }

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
  static std::string ListName(const CSongListBase* list);

  std::unique_ptr<CSongListBase> root_;
  std::vector<std::unique_ptr<CSongListBase>> groups_;
  std::vector<std::unique_ptr<CSongInfoBase>> songs_;
  CSongListBase* cur_ = nullptr;
  int work_state_ = kLocalIdle;
  bool root_available_ = true;
  int song_count_ = -1;
};
