// The reference host's local music module ("modlocalmusicdata"): a
// persistent library in the data folder, loaded at start on the scanner's
// thread, filled by scans of real folders (the music roots stand for "all
// disks"), recognised from file names, and reported to
// "modlocalmusicobserver". Songs leave the library only when the user
// removes them; files leave the disk only through DeleteSongFiles and
// RemoveGroup(from_disk), which the views call after the user confirmed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HeaderSort.h"
#include "host/LocalMusicData.h"
#include "library/LibraryScanner.h"
#include "library/LibraryStore.h"
#include "library/LocalMusicNotifier.h"
#include "library/RootCheck.h"
#include "library/SongRecognizer.h"

namespace os {
class UiLoop;
}

namespace modules {

class LibrarySongs;

class LocalMusicModule : public ILocalMusicData,
                         public LibraryScanner::Delegate,
                         public SongRecognizer::Delegate {
 public:
  struct Options {
    // Holds the library store ("library.db").
    std::string data_folder;
    // Folders that the scans of "all disks" walk.
    std::vector<std::string> music_roots;
  };

  // Opens the store and starts loading it; the views hear of the library
  // when it is ready (OnLocalMusicLoaded when it has songs).
  LocalMusicModule(Options options, os::UiLoop& loop);
  LocalMusicModule(const LocalMusicModule&) = delete;
  LocalMusicModule& operator=(const LocalMusicModule&) = delete;
  ~LocalMusicModule() override;

  bool loaded() const { return loaded_; }
  // Looks at the music roots without a click once the library is loaded (at
  // once when it is): an empty library gets what the roots hold, and one
  // with songs finds the files that came, changed or went since the last
  // run (as a scan of all disks does, a song removed from the library whose
  // file still lies under a root comes back). The check runs in the
  // background: the work state stays idle, the scan buttons work as before,
  // and the views hear of what it found when it ends.
  void CheckRootsInBackground();
  // True while such a check runs.
  bool checking_roots() const { return root_check_.running(); }
  // What the scans of the last run of work found and skipped.
  const ScanSummary& last_scan() const { return last_scan_; }
  LibraryStore& store() { return *store_; }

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

  // LibraryScanner::Delegate:
  void OnLibraryLoaded(std::unique_ptr<LibrarySongs> songs) override;
  void OnScanFolder(const std::string& folder) override;
  void OnTracksFound(std::vector<TrackRecord> tracks) override;
  void OnTrackStates(std::vector<std::int64_t> ids, TrackState state) override;
  void OnScanFinished(const ScanSummary& summary) override;

  // SongRecognizer::Delegate:
  LibrarySongs& songs() override { return *songs_; }
  void OnRecognizeProgress(const std::string& path, int count) override;
  void OnRecognizeFinished(int reason, int count) override;

 private:
  // Queues a scan; the first one of a run of work announces its start.
  void BeginScan(ScanRequest request);
  void StartRootCheck();
  void FinishRootCheck(const ScanSummary& summary);
  void TellLoadedOnce();
  void Recognize(const SongList& songs);
  // Takes the songs out of the library (and their files off the disk).
  void Remove(const SongList& songs, bool from_disk);
  void AnnounceRoot();

  Options options_;
  os::UiLoop& loop_;
  std::unique_ptr<LibraryStore> store_;
  std::unique_ptr<LibrarySongs> songs_;
  LocalMusicNotifier notifier_;
  std::string scan_folder_;
  int grouping_ = 0;
  HeaderSort sort_;
  int work_state_ = kLocalIdle;
  bool loaded_ = false;
  // The views heard that the library holds songs (the grouped list shows
  // itself then).
  bool loaded_told_ = false;
  int scans_pending_ = 0;
  int added_in_run_ = 0;
  // A batch that arrived while the scan was paused is told on resume.
  bool added_untold_ = false;
  ScanSummary last_scan_;
  RootCheck root_check_;
  SongRecognizer recognizer_;
  // Last, so that its thread stops before the rest goes.
  std::unique_ptr<LibraryScanner> scanner_;
};

}  // namespace modules
