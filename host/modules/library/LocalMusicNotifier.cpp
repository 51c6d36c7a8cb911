/*
 * Turns each typed call into a numbered message with its packed arguments and hands it, through
 * one helper, to the message manager under a fixed observer name. No state is kept, so the order
 * of messages, such as a start before its progress and finish, is up to the caller.
 */
#include "library/LocalMusicNotifier.h"

#include "JxLib/Variant.h"
#include "datadef/SongListBase.h"
#include "host/MessageManager.h"

namespace modules {

namespace {

// Without a message manager the message is dropped; it is not kept for later, and the caller gets
// no sign of it.
void Send(int id, JxLib::ArgumentList args) {
  if (IMessageManager* messages = AfxGetMessageManager()) {
    messages->SendObserverMessage("modlocalmusicobserver", id, args);
  }
}

}  // namespace

void LocalMusicNotifier::ListCreated(CSongListBase* root) { Send(0, {root}); }
void LocalMusicNotifier::ShowList(CSongListBase* list) { Send(1, {list}); }
void LocalMusicNotifier::ListRemoved(CSongListBase* group) { Send(2, {group}); }
// Ids are not consecutive: 3 to 5, 7, 9 and 22 have no call here, so take an id from its call, not
// from its position.
void LocalMusicNotifier::ListReload() { Send(6, {}); }
void LocalMusicNotifier::SearchResult(CSongListBase* result, const std::string& text) {
  Send(8, {result, text});
}
void LocalMusicNotifier::ScanStart() { Send(10, {}); }
void LocalMusicNotifier::ScanPause() { Send(11, {}); }
void LocalMusicNotifier::ScanResume() { Send(12, {}); }
void LocalMusicNotifier::ScanPath(const std::string& folder) { Send(13, {folder}); }
void LocalMusicNotifier::ScanAdded(int added) { Send(14, {added}); }
void LocalMusicNotifier::ScanFinish(int added) { Send(15, {added}); }
void LocalMusicNotifier::RecognizeStart() { Send(16, {}); }
void LocalMusicNotifier::RecognizePause() { Send(17, {}); }
void LocalMusicNotifier::RecognizeResume() { Send(18, {}); }
void LocalMusicNotifier::RecognizeSong(const std::string& path) { Send(19, {path}); }
void LocalMusicNotifier::RecognizeCount(int count) { Send(20, {count}); }
// Both arguments are ints, so swapping them would still compile; the reason goes first and the
// count second.
void LocalMusicNotifier::RecognizeFinish(int reason, int count) { Send(21, {reason, count}); }
void LocalMusicNotifier::MusicLoaded() { Send(23, {}); }

}  // namespace modules
