// The host's download module ("moddownload"): task lists and downloading.
// Task lists: "正在下载" (running), "已下载" (finished), "下载失败" (failed).
#pragma once

#include <string>
#include <vector>

#include "host/IData.h"

class CSongInfoBase;
class CSongListBase;

// Which records GetSongsAt hands out: the module asks for the tasks' own
// song records, never for copies.
enum SongCopyKind : int {
  kSongCopyOfTasks = 5,
};

class IDownloadData : public IData {
 public:
  using Rows = std::vector<int>;
  using SongList = std::vector<CSongInfoBase*>;

  virtual bool GetSongList(const std::string& list, CSongListBase*& out) = 0;
  virtual bool FindTask(const std::string& list, int row, CSongInfoBase*& task) = 0;
  // `kind` is a SongCopyKind.
  virtual bool GetSongsAt(const std::string& list, const Rows& rows, SongList& out,
                          int kind) = 0;
  virtual void ShowSongList(const std::string& list) = 0;
  virtual void SortSongList(const std::string& list, int key) = 0;
  virtual bool IsSongDownloaded(CSongInfoBase* song, int level, CSongInfoBase*& task) = 0;
  // The caller sets `row` to -1 first; on true it is the task's row in "正在下载".
  virtual bool IsSongQueued(CSongInfoBase* song, int level, int& row) = 0;
  virtual void SelectTask(CSongInfoBase* task, bool scroll) = 0;
  virtual void SelectRows(const std::string& list, const Rows& rows, bool scroll) = 0;
  // The module copies the songs it keeps; the caller still owns `songs`.
  virtual void AddDownloadTasks(const SongList& songs, const Rows& positions,
                                const std::string& source, bool list_request) = 0;
  virtual void AddDownloadTasksWithLevels(const SongList& songs, const Rows& positions,
                                          const std::vector<int>& levels,
                                          const std::string& source, bool list_request) = 0;
  // True when the copy-to-phone download took songs.
  virtual bool DownloadToPhone(const SongList& songs, int level, const std::string& source,
                               int& out, const std::string& text) = 0;
  virtual void StartTasks(const Rows& rows, const std::string& list) = 0;
  virtual void Redownload(CSongInfoBase* task, bool has_source) = 0;
  virtual void RedownloadTasks(const std::string& list, const Rows& rows, int kind) = 0;
  virtual void RemoveTasks(const std::string& list, const Rows& rows) = 0;
  virtual void PauseTasks(const Rows& rows) = 0;
  virtual void OpenTaskFolder(CSongInfoBase* task) = 0;
  virtual void OpenRowFolder(const std::string& list, int row) = 0;
  virtual void DeleteTasksWithFiles(const std::string& list, const Rows& rows, int kind) = 0;
  virtual void SetSavePath(const std::string& folder) = 0;
  virtual void ClearSavePathHistory() = 0;
  // Most recent first; the last entry is the clear-history action.
  virtual void GetSavePathHistory(std::vector<std::string>& out) = 0;
  virtual int GetDownloadedRow(CSongInfoBase* song) = 0;
  virtual int IsDownloadIdle() = 0;
  virtual std::string GetSavePath() = 0;
  virtual void PlayTasks(const std::string& list, const Rows& rows) = 0;
  virtual int GetFormatForLevel(int level) = 0;
  virtual void RequestSongListRes(const SongList& songs, int kind) = 0;
  virtual void RequestSongRes(CSongInfoBase* song, int kind) = 0;
  virtual int GetRightFormat(int level) = 0;
  virtual void AdjustCheckedCount(const std::string& list, int delta) = 0;
  virtual void SetTaskSource(CSongInfoBase* task, const std::string& source) = 0;
  // The shared check and selection handling of the task lists.
  virtual void HandleListCheck(const std::string& list, int row, bool checked) = 0;
  virtual void HandleListSelection(const std::string& list, const Rows& selected) = 0;
};
