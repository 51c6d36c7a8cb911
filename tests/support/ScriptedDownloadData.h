// The download module of the test host: the reference host's in-memory
// module underneath (its task lists, and what it does to them: rows that it
// is told to remove really leave their list, sorting reorders it, starting
// and pausing change the tasks' states, selections are announced, and its
// observers hear of each), answers that a test sets for the rest, and a
// record of every call.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CallRecorder.h"
#include "datadef/SongInfoBase.h"
#include "datadef/SongListBase.h"
#include "MemoryDownloadData.h"

constexpr const char* kListDownloading = "正在下载";
constexpr const char* kListDownloaded = "已下载";
constexpr const char* kListFailed = "下载失败";

class ScriptedDownloadData : public modules::MemoryDownloadData, public CallRecorder {
 public:
  // The three task lists exist, empty.
  ScriptedDownloadData();
  ~ScriptedDownloadData() override;

  CSongListBase* List(const std::string& name);
  void RemoveList(const std::string& name);
  // A task at the end of `list` with a local file "/music/<name>.mp3" of 4 MiB.
  // Tasks taken out of their list stay alive here, so that a test may still
  // name them.
  CSongInfoBase* AddTask(const std::string& list, const std::string& name,
                         const std::string& artist = "", int state = kDownStateDownloading,
                         int progress = 0);
  void RemoveTaskAt(const std::string& list, int row);
  // A song that no list holds (for download requests), owned here.
  CSongInfoBase* NewSong(const std::string& name, const std::string& artist = "",
                         const std::string& rid = "");

  // Answers.
  void SetDownloaded(const std::string& rid, int level, CSongInfoBase* task) {
    downloaded_[{rid, level}] = task;
  }
  void SetQueued(const std::string& rid, int level, int row) { queued_[{rid, level}] = row; }
  void SetIdle(int idle) { idle_ = idle; }
  void SetSavePathHistory(std::vector<std::string> history) { history_ = std::move(history); }
  void SetSavePathValue(std::string path) { save_path_ = std::move(path); }
  void SetFormatForLevel(int level, int format) { format_for_level_[level] = format; }
  void SetRightFormat(int level, int format) { right_format_[level] = format; }
  void SetDownloadedRow(CSongInfoBase* song, int row) { downloaded_row_[song] = row; }
  void SetDownloadToPhoneResult(bool took) { to_phone_result_ = took; }

  // Copies of the songs handed over by AddDownloadTasks...; the module keeps
  // its own copies, as the real one does.
  const std::vector<std::unique_ptr<CSongInfoBase>>& added_songs() const { return added_; }

  // IDownloadData:
  bool GetSongList(const std::string& list, CSongListBase*& out) override;
  bool FindTask(const std::string& list, int row, CSongInfoBase*& task) override;
  bool GetSongsAt(const std::string& list, const Rows& rows, SongList& out, int kind) override;
  void ShowSongList(const std::string& list) override;
  void SortSongList(const std::string& list, int key) override;
  bool IsSongDownloaded(CSongInfoBase* song, int level, CSongInfoBase*& task) override;
  bool IsSongQueued(CSongInfoBase* song, int level, int& row) override;
  void SelectTask(CSongInfoBase* task, bool scroll) override;
  void SelectRows(const std::string& list, const Rows& rows, bool scroll) override;
  void AddDownloadTasks(const SongList& songs, const Rows& positions, const std::string& source,
                        bool list_request) override;
  void AddDownloadTasksWithLevels(const SongList& songs, const Rows& positions,
                                  const std::vector<int>& levels, const std::string& source,
                                  bool list_request) override;
  bool DownloadToPhone(const SongList& songs, int level, const std::string& source, int& out,
                       const std::string& text) override;
  void StartTasks(const Rows& rows, const std::string& list) override;
  void Redownload(CSongInfoBase* task, bool has_source) override;
  void RedownloadTasks(const std::string& list, const Rows& rows, int kind) override;
  void RemoveTasks(const std::string& list, const Rows& rows) override;
  void PauseTasks(const Rows& rows) override;
  void OpenTaskFolder(CSongInfoBase* task) override;
  void OpenRowFolder(const std::string& list, int row) override;
  void DeleteTasksWithFiles(const std::string& list, const Rows& rows, int kind) override;
  void SetSavePath(const std::string& folder) override;
  void ClearSavePathHistory() override;
  void GetSavePathHistory(std::vector<std::string>& out) override;
  int GetDownloadedRow(CSongInfoBase* song) override;
  int IsDownloadIdle() override;
  std::string GetSavePath() override;
  void PlayTasks(const std::string& list, const Rows& rows) override;
  int GetFormatForLevel(int level) override;
  void RequestSongListRes(const SongList& songs, int kind) override;
  void RequestSongRes(CSongInfoBase* song, int kind) override;
  int GetRightFormat(int level) override;
  void AdjustCheckedCount(const std::string& list, int delta) override;
  void SetTaskSource(CSongInfoBase* task, const std::string& source) override;
  void HandleListCheck(const std::string& list, int row, bool checked) override;
  void HandleListSelection(const std::string& list, const Rows& selected) override;

 private:
  static std::string Describe(const SongList& songs);

  std::vector<std::unique_ptr<CSongInfoBase>> songs_;
  std::vector<std::unique_ptr<CSongInfoBase>> taken_;
  // Songs and tasks made so far; numbers the tasks' RIDs.
  int songs_made_ = 0;
  std::vector<std::unique_ptr<CSongInfoBase>> added_;
  std::map<std::pair<std::string, int>, CSongInfoBase*> downloaded_;
  std::map<std::pair<std::string, int>, int> queued_;
  std::map<CSongInfoBase*, int> downloaded_row_;
  std::map<int, int> format_for_level_;
  std::map<int, int> right_format_;
  std::vector<std::string> history_;
  std::string save_path_;
  int idle_ = 1;
  bool to_phone_result_ = true;
};
