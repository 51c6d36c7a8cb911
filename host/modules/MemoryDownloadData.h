// The reference host's download module ("moddownload"): the three task lists
// held in memory and a simulated transfer. Nothing goes over the network;
// Tick(), which the app calls once a second, moves the first waiting task
// along and reports it to "moddownloadobserver" the way a real engine would,
// so that the channel's lists, indicator and finish tip have something to
// show.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HeaderSort.h"
#include "host/DownloadData.h"

namespace modules {

class MemoryDownloadData : public IDownloadData {
 public:
  explicit MemoryDownloadData(std::string save_path);
  MemoryDownloadData(const MemoryDownloadData&) = delete;
  MemoryDownloadData& operator=(const MemoryDownloadData&) = delete;
  ~MemoryDownloadData() override;

  // One step of the simulated transfer; see the header comment.
  void Tick();
  // The host is closing: no task moves any more.
  void Shutdown() { stopped_ = true; }
  // Puts a copy of `song` straight into "已下载", as a download finished in
  // an earlier session would be.
  void AddFinishedTask(const CSongInfoBase& song, int level);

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

  int checked_count(const std::string& list) const;

 protected:
  // For a host that seeds the lists itself (the test host's scripted module):
  // puts `task` at the end of `list`, making the list when it is missing.
  CSongInfoBase* AppendTask(const std::string& list, std::unique_ptr<CSongInfoBase> task);
  // Takes row `row` out of `list` and hands it over; null for a row or list
  // that does not exist.
  std::unique_ptr<CSongInfoBase> TakeTask(const std::string& list, int row);
  // Forgets `list` and its tasks, as a module that never had it.
  void DropList(const std::string& list);

 private:
  // A task list and the records it owns, kept in the same order.
  struct TaskList {
    std::unique_ptr<CSongListBase> list;
    std::vector<std::unique_ptr<CSongInfoBase>> tasks;
    HeaderSort sort;
  };

  TaskList* Find(const std::string& name);
  const TaskList* Find(const std::string& name) const;
  CSongInfoBase* TaskAt(const std::string& list, int row);
  // Valid rows of `list`, sorted and without repeats.
  Rows ValidRows(const std::string& list, const Rows& rows) const;
  void Append(const std::string& list, std::unique_ptr<CSongInfoBase> task);
  std::unique_ptr<CSongInfoBase> Take(const std::string& list, int row);
  // Where the task of `name` would be written, inside the save folder.
  std::string TaskFilePath(const std::string& name) const;
  std::unique_ptr<CSongInfoBase> NewTask(const CSongInfoBase& song, int level) const;
  void QueueTask(const CSongInfoBase& song, int level, const std::string& source);
  // The first task of "正在下载" in `state`, or null.
  CSongInfoBase* FirstInState(int state);
  // The row of `task` in "正在下载", or -1.
  int RowOf(const CSongInfoBase* task);
  // The list and row of a record held here; false for a foreign pointer.
  bool Locate(const CSongInfoBase* task, std::string& list, int& row) const;
  void RemoveRows(const std::string& list, const Rows& rows);
  void SetStates(const Rows& rows, const std::set<int>& from, int to);
  // Counts the running and waiting tasks and reports them.
  void ReportCounts();
  // Reports the counts as last counted.
  void NotifyCounts();
  void FinishBatch();

  std::map<std::string, TaskList> lists_;
  std::string save_path_;
  std::vector<std::string> history_;
  std::map<std::string, int> checked_counts_;
  int running_count_ = 0;
  int waiting_count_ = 0;
  // The batch that runs since the module was last idle.
  bool batch_running_ = false;
  std::int64_t batch_start_ = 0;
  std::set<CSongInfoBase*> finished_;
  bool stopped_ = false;
};

}  // namespace modules
