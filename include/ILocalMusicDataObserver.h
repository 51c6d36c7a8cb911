// Observer of the local music data ("modlocalmusicobserver"), ids 0 to 24.
// Callbacks follow the host's table, which lists 22 and 24 before 23; the
// numbered ones the module never overrides.
#pragma once

#include <string>
#include <vector>

#include "IMessageObserver.h"

class CSongListBase;

class ILocalMusicDataObserver : public IMessageObserver {
 public:
  void OnMessage(int id, JxLib::ArgumentList& args) override {
    using namespace JxLib;
    static constexpr const char* kWhere = "ILocalMusicDataObserver::OnMessage";
    auto S = [&](size_t i) { return ReadText(args, i, kWhere); };
    auto I = [&](size_t i) { return ReadValue<int>(args, i, kWhere); };
    auto L = [&](size_t i) { return ReadPointer<CSongListBase>(args, i, kWhere); };
    auto V = [&](size_t i) { return ReadValue<std::vector<int>>(args, i, kWhere); };
    auto has = [&](size_t n) { return HasArguments(args, n, kWhere); };
    switch (id) {
      case 0: if (has(1)) OnLocalListCreated(L(0)); return;
      case 1: if (has(1)) OnShowLocalList(L(0)); return;
      case 2: if (has(1)) OnLocalListRemoved(L(0)); return;
      case 3: if (has(2)) OnLocalSongChanged(I(0), I(1)); return;
      case 4: if (has(1)) OnLocalListChanged(S(0)); return;
      case 5: if (has(1)) OnLocalNotice5(V(0)); return;
      case 6: OnLocalListReload(); return;
      case 7: if (has(2)) OnLocalNotice7(V(0), S(1)); return;
      case 8: if (has(2)) OnLocalSearchResult(L(0), S(1)); return;
      case 9: if (has(1)) OnLocalViewChanged(I(0)); return;
      case 10: OnScanStart(); return;
      case 11: OnScanPause(); return;
      case 12: OnScanResume(); return;
      case 13: if (has(1)) OnScanPath(S(0)); return;
      case 14: if (has(1)) OnScanAdded(I(0)); return;
      case 15: if (has(1)) OnScanFinish(I(0)); return;
      case 16: OnRecognizeStart(); return;
      case 17: OnRecognizePause(); return;
      case 18: OnRecognizeResume(); return;
      case 19: if (has(1)) OnRecognizeSong(S(0)); return;
      case 20: if (has(1)) OnRecognizeCount(I(0)); return;
      case 21: if (has(2)) OnRecognizeFinish(I(0), I(1)); return;
      case 22: OnLocalNotice22(); return;
      case 23: OnLocalMusicLoaded(); return;
      case 24: OnLocalNotice24(); return;
      default: return;
    }
  }

  virtual void OnLocalListCreated(CSongListBase* list) {}
  virtual void OnShowLocalList(CSongListBase* list) {}
  virtual void OnLocalListRemoved(CSongListBase* list) {}
  virtual void OnLocalSongChanged(int a, int b) {}
  virtual void OnLocalListChanged(const std::string& text) {}
  virtual void OnLocalNotice5(const std::vector<int>& items) {}
  virtual void OnLocalListReload() {}
  virtual void OnLocalNotice7(const std::vector<int>& items, const std::string& text) {}
  virtual void OnLocalSearchResult(CSongListBase* list, const std::string& keyword) {}
  virtual void OnLocalViewChanged(int code) {}
  virtual void OnScanStart() {}
  virtual void OnScanPause() {}
  virtual void OnScanResume() {}
  virtual void OnScanPath(const std::string& path) {}
  virtual void OnScanAdded(int count) {}
  virtual void OnScanFinish(int added) {}
  virtual void OnRecognizeStart() {}
  virtual void OnRecognizePause() {}
  virtual void OnRecognizeResume() {}
  virtual void OnRecognizeSong(const std::string& text) {}
  virtual void OnRecognizeCount(int count) {}
  virtual void OnRecognizeFinish(int reason, int count) {}
  virtual void OnLocalNotice22() {}
  virtual void OnLocalNotice24() {}
  virtual void OnLocalMusicLoaded() {}
};
