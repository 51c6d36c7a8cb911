// The local music module's messages to "modlocalmusicobserver", one call
// per message, so that the ids and argument types live in one place.
#pragma once

#include <string>

class CSongListBase;

namespace modules {

class LocalMusicNotifier {
 public:
  void ListCreated(CSongListBase* root);
  void ShowList(CSongListBase* list);
  void ListRemoved(CSongListBase* group);
  void ListReload();
  void SearchResult(CSongListBase* result, const std::string& text);
  void ScanStart();
  void ScanPause();
  void ScanResume();
  void ScanPath(const std::string& folder);
  void ScanAdded(int added);
  void ScanFinish(int added);
  void RecognizeStart();
  void RecognizePause();
  void RecognizeResume();
  void RecognizeSong(const std::string& path);
  void RecognizeCount(int count);
  void RecognizeFinish(int reason, int count);
  void MusicLoaded();
};

}  // namespace modules
