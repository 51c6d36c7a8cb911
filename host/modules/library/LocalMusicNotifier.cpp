#include "library/LocalMusicNotifier.h"

#include "ILocalMusicDataObserver.h"
#include "datadef/SongListBase.h"

namespace modules {

using events = local_music_events;

void LocalMusicNotifier::ListCreated(CSongListBase* root) { events::LocalListCreated(root); }
void LocalMusicNotifier::ShowList(CSongListBase* list) { events::ShowLocalList(list); }
void LocalMusicNotifier::ListRemoved(CSongListBase* group) { events::LocalListRemoved(group); }
void LocalMusicNotifier::ListReload() { events::LocalListReload(); }
void LocalMusicNotifier::SearchResult(CSongListBase* result, const std::string& text) {
  events::LocalSearchResult(result, text);
}
void LocalMusicNotifier::ScanStart() { events::ScanStart(); }
void LocalMusicNotifier::ScanPause() { events::ScanPause(); }
void LocalMusicNotifier::ScanResume() { events::ScanResume(); }
void LocalMusicNotifier::ScanPath(const std::string& folder) { events::ScanPath(folder); }
void LocalMusicNotifier::ScanAdded(int added) { events::ScanAdded(added); }
void LocalMusicNotifier::ScanFinish(int added) { events::ScanFinish(added); }
void LocalMusicNotifier::RecognizeStart() { events::RecognizeStart(); }
void LocalMusicNotifier::RecognizePause() { events::RecognizePause(); }
void LocalMusicNotifier::RecognizeResume() { events::RecognizeResume(); }
void LocalMusicNotifier::RecognizeSong(const std::string& path) { events::RecognizeSong(path); }
void LocalMusicNotifier::RecognizeCount(int count) { events::RecognizeCount(count); }
void LocalMusicNotifier::RecognizeFinish(int reason, int count) {
  events::RecognizeFinish(reason, count);
}
void LocalMusicNotifier::MusicLoaded() { events::LocalMusicLoaded(); }

}  // namespace modules
