/*
 * Turns download events into numbered observer messages whose arguments carry no names, so an id
 * and the order of the values in its braces form one contract with the receivers. All methods
 * except SongResReady go through Send, which fixes the observer name and uses SendObserverMessage;
 * SongResReady uses PostObserverMessage instead. No state is kept, so the caller decides the order
 * of messages.
 */
#include "DownloadNotifier.h"

#include "JxLib/Variant.h"
#include "host/MessageManager.h"

namespace modules {

namespace {

constexpr const char* kObserver = "moddownloadobserver";

// Arguments keep the order of the caller's braces: TaskProgress(list, 3, 40) sends id 10 with
// list, 3, 40, 0, 0.
void Send(int id, JxLib::ArgumentList args) {
  AfxGetMessageManager()->SendObserverMessage(kObserver, id, args);
}

}  // namespace

void DownloadNotifier::ShowList(const std::string& list) { Send(0, {list}); }

void DownloadNotifier::ListItemChanged(const std::string& list) { Send(1, {list, 0, 0}); }

void DownloadNotifier::TaskInserted(const std::string& list, int row) {
  Send(5, {list, row, 1, std::string()});
}

void DownloadNotifier::TasksDeleted(const std::string& list, const Rows& rows) {
  Send(6, {list, rows});
}

void DownloadNotifier::TasksSelect(const std::string& list, const Rows& rows) {
  Send(7, {list, rows});
}

void DownloadNotifier::TaskStateChanged(const std::string& list, int row) {
  Send(8, {list, row});
}

void DownloadNotifier::TaskProgress(const std::string& list, int row, int percent) {
  Send(10, {list, row, percent, 0, 0});
}

void DownloadNotifier::TasksStateChanged(const std::string& list, const Rows& rows) {
  Send(11, {list, rows});
}

void DownloadNotifier::TaskError(const std::string& list, int row, int code) {
  Send(12, {list, row, code});
}

void DownloadNotifier::DownloadingCountChanged(int running, int waiting) {
  Send(14, {running, waiting});
}

void DownloadNotifier::TasksMoved(const std::string& from, const Rows& rows,
                                  const std::string& to) {
  Send(16, {from, rows, to, 0});
}

void DownloadNotifier::AllTasksFinished(const SongSet& finished, const SongSet& failed,
                                        int seconds) {
  Send(19, {0, finished, failed, seconds});
}

void DownloadNotifier::SongResReady(const std::vector<CSongInfoBase*>& songs) {
  // The vector holds bare pointers, so the song records must still exist when the posted message
  // is handled.
  JxLib::ArgumentList args{songs};
  AfxGetMessageManager()->PostObserverMessage(kObserver, 30, 0, args);
}

}  // namespace modules
