// Observer of the main frame ("mainframe_1"), ids 0 to 33.
#pragma once

#include <string>

#include "IMessageObserver.h"

class IMainFrameObserver : public IMessageObserver {
 public:
  void OnMessage(int id, JxLib::ArgumentList& args) override {
    using namespace JxLib;
    static constexpr const char* kWhere = "IMainFrameObserver::OnMessage";
    auto S = [&](size_t i) { return ReadText(args, i, kWhere); };
    auto I = [&](size_t i) { return ReadValue<int>(args, i, kWhere); };
    auto B = [&](size_t i) { return ReadValue<bool>(args, i, kWhere); };
    auto has = [&](size_t n) { return HasArguments(args, n, kWhere); };
    switch (id) {
      case 0: case 1: case 2: case 4: case 5: case 6: case 16: case 23:
        if (has(1)) OnMainFrameInt(id, I(0));
        return;
      case 3: if (has(1)) OnMainFrameActivate(I(0)); return;
      case 7: case 10: case 12: case 21: case 22: case 24: case 25: case 28: case 31: case 32:
        OnMainFrameSignal(id);
        return;
      case 8: case 11: case 13: case 15: case 33:
        if (has(2)) OnMainFrameIntPair(id, I(0), I(1));
        return;
      case 9: if (has(1)) OnMainFrameStateChanged(I(0)); return;
      case 14: case 17: case 30: if (has(1)) OnMainFrameFlag(id, B(0)); return;
      case 18: OnMainFrameClose(); return;
      case 19: case 20: if (has(1)) OnMainFrameText(id, S(0)); return;
      case 26:
        if (has(2)) OnMainFrameAskName(S(0), ReadPointer<std::string>(args, 1, kWhere));
        return;
      case 27: case 29: if (has(1)) OnMainFrameTextRef(id, S(0)); return;
      default: return;
    }
  }

  virtual void OnMainFrameActivate(int value) {}
  virtual void OnMainFrameStateChanged(int state) {}
  virtual void OnMainFrameClose() {}
  // Ids whose callbacks the module never overrides, grouped by argument list.
  virtual void OnMainFrameInt(int id, int value) {}
  virtual void OnMainFrameSignal(int id) {}
  virtual void OnMainFrameIntPair(int id, int a, int b) {}
  virtual void OnMainFrameFlag(int id, bool value) {}
  virtual void OnMainFrameText(int id, std::string text) {}
  virtual void OnMainFrameAskName(const std::string& group, std::string* answer) {}
  virtual void OnMainFrameTextRef(int id, const std::string& text) {}
};
