// The reference host's download module ("moddownload"). It keeps the three
// task lists in a TaskStore, so that tasks, states, the finished list and
// the save-folder settings survive a restart (a task that was running comes
// back waiting), runs up to `max_transfers` tasks at a time on the
// TransferEngine against the catalogue server, and reports every change to
// "moddownloadobserver" through DownloadNotifier. Engine events arrive as
// tasks posted to the UI loop; only the UI thread touches the records.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DownloadBatch.h"
#include "HeaderSort.h"
#include "SongCatalogue.h"
#include "TaskLists.h"
#include "TaskStore.h"
#include "TransferEngine.h"
#include "host/DownloadData.h"

namespace os {
class UiLoop;
}

namespace modules {

struct DownloadModuleOptions {
  // Holds the task store ("downloads.db").
  std::string data_folder;
  // The save folder until the user chooses one.
  std::string save_folder;
  // Where copy-to-phone downloads go; "" when there is no phone folder.
  std::string phone_folder;
  // The catalogue server, e.g. "https://127.0.0.1:4433/".
  std::string catalogue_url;
  TransferOptions transfer;
  int max_transfers = 3;
};

class DownloadModule : public IDownloadData {
 public:
  static constexpr const char* kClearHistory = "清除历史记录";

  DownloadModule(const SongCatalogue& catalogue, DownloadModuleOptions options);
  DownloadModule(const DownloadModule&) = delete;
  DownloadModule& operator=(const DownloadModule&) = delete;
  // Running transfers stop at the byte they reached; their tasks are kept
  // as waiting.
  ~DownloadModule() override;

  // Before the host goes away: running transfers stop at the byte they
  // reached and are kept as waiting; nothing starts afterwards.
  void Shutdown();

  int max_transfers() const { return max_transfers_; }
  // A setting: kept in the store, at least 1.
  void SetMaxTransfers(int count);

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

 private:
  void Load();
  void LoadSettings();
  void SaveHistory();
  void Save(const DownloadTask& task);
  void SaveRows(const std::string& list);

  DownloadTask* QueueTask(const CSongInfoBase& song, int level, const std::string& source,
                          const std::string& folder);
  // Starts waiting tasks, in list order, while fewer than the limit run.
  void Schedule();
  void StartTransfer(DownloadTask& task);
  void StopTransfer(DownloadTask& task, TransferEngine::PartFile part);
  void OnTransferEvent(const TransferEvent& event);
  void OnProgress(DownloadTask& task, const TransferEvent& event);
  void OnFinished(DownloadTask& task, const TransferEvent& event);
  void OnFailed(DownloadTask& task, int code);
  void SetStates(const Rows& rows, std::initializer_list<int> from, int to);
  void RemoveRows(const std::string& list, const Rows& rows);
  void ReportCounts();
  // Ends the batch when nothing runs or waits.
  void EndBatchIfIdle();

  const SongCatalogue& catalogue_;
  const DownloadModuleOptions options_;
  os::UiLoop* const loop_;
  TaskStore store_;
  TaskLists lists_;
  DownloadBatch batch_;
  std::string save_path_;
  std::vector<std::string> history_;
  int max_transfers_ = 3;
  std::map<std::string, int> checked_counts_;
  std::map<std::string, HeaderSort> sorts_;
  std::map<std::uint64_t, DownloadTask*> transfers_;
  std::uint64_t next_transfer_id_ = 0;
  bool scheduling_ = false;
  // Posted engine events find the module through this while it lives.
  std::shared_ptr<DownloadModule*> alive_;
  std::unique_ptr<TransferEngine> engine_;
};

}  // namespace modules
