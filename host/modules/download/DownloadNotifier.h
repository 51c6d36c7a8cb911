// Every observer message that the download module sends to
// "moddownloadobserver", one call per message, so that the sending is in one
// place. Only the UI thread calls it.
#pragma once

#include <set>
#include <string>
#include <vector>

class CSongInfoBase;

namespace modules {

class DownloadNotifier {
 public:
  using Rows = std::vector<int>;
  using SongSet = std::set<CSongInfoBase*>;

  static void ShowList(const std::string& list);
  static void ListItemChanged(const std::string& list);
  static void TaskInserted(const std::string& list, int row);
  static void TasksDeleted(const std::string& list, const Rows& rows);
  static void TasksSelect(const std::string& list, const Rows& rows);
  static void TaskStateChanged(const std::string& list, int row);
  static void TaskProgress(const std::string& list, int row, int percent);
  static void TasksStateChanged(const std::string& list, const Rows& rows);
  static void TaskError(const std::string& list, int row, int code);
  static void DownloadingCountChanged(int running, int waiting);
  static void TasksMoved(const std::string& from, const Rows& rows, const std::string& to);
  static void AllTasksFinished(const SongSet& finished, const SongSet& failed, int seconds);
  // Posted: the answer to a resource request comes later, as a looked-up one
  // would.
  static void SongResReady(const std::vector<CSongInfoBase*>& songs);
};

}  // namespace modules
