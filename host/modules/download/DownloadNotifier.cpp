#include "DownloadNotifier.h"

#include "IDownloadDataObserver.h"

namespace modules {

using events = download_events;

void DownloadNotifier::ShowList(const std::string& list) { events::ShowList(list); }

void DownloadNotifier::ListItemChanged(const std::string& list) {
  events::ListItemChanged(list, 0, 0);
}

void DownloadNotifier::TaskInserted(const std::string& list, int row) {
  events::TaskInserted(list, row, 1, "");
}

void DownloadNotifier::TasksDeleted(const std::string& list, const Rows& rows) {
  events::TasksDeleted(list, rows);
}

void DownloadNotifier::TasksSelect(const std::string& list, const Rows& rows) {
  events::TasksSelect(list, rows);
}

void DownloadNotifier::TaskStateChanged(const std::string& list, int row) {
  events::TaskStateChanged(list, row);
}

void DownloadNotifier::TaskProgress(const std::string& list, int row, int percent) {
  events::TaskProgress(list, row, percent, 0, 0);
}

void DownloadNotifier::TasksStateChanged(const std::string& list, const Rows& rows) {
  events::TasksStateChanged(list, rows);
}

void DownloadNotifier::TaskError(const std::string& list, int row, int code) {
  events::TaskError(list, row, code);
}

void DownloadNotifier::DownloadingCountChanged(int running, int waiting) {
  events::DownloadingCountChanged(running, waiting);
}

void DownloadNotifier::TasksMoved(const std::string& from, const Rows& rows,
                                  const std::string& to) {
  events::TasksMoved(from, rows, to, 0);
}

void DownloadNotifier::AllTasksFinished(const SongSet& finished, const SongSet& failed,
                                        int seconds) {
  events::AllTasksFinished(0, finished, failed, seconds);
}

void DownloadNotifier::SongResReady(const std::vector<CSongInfoBase*>& songs) {
  events::SongResReady.Post(0, songs);
}

}  // namespace modules
