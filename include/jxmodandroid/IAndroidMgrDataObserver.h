// Observer of the phone manager ("modandroidmgrobserver"), ids 0 to 26.
#pragma once

#include <string>
#include <vector>

#include "IMessageObserver.h"

class IAndroidMgrDataObserver : public IMessageObserver {
 public:
  using Keys = std::vector<std::string>;

  void OnMessage(int id, JxLib::ArgumentList& args) override {
    using namespace JxLib;
    static constexpr const char* kWhere = "IAndroidMgrDataObserver::OnMessage";
    auto S = [&](size_t i) { return ReadText(args, i, kWhere); };
    auto I = [&](size_t i) { return ReadValue<int>(args, i, kWhere); };
    auto B = [&](size_t i) { return ReadValue<bool>(args, i, kWhere); };
    auto V = [&](size_t i) { return ReadValue<std::vector<int>>(args, i, kWhere); };
    auto P = [&](size_t i) { return ReadPointer<void>(args, i, kWhere); };
    auto has = [&](size_t n) { return HasArguments(args, n, kWhere); };
    switch (id) {
      case 0: case 12: case 16: case 24: if (has(1)) OnPhoneFlag(id, B(0)); return;
      case 1: if (has(1)) OnPhoneText(S(0)); return;
      case 2: if (has(1)) OnPhoneStatusChanged(I(0)); return;
      case 3:
        if (has(3)) OnPhoneSongsState(S(0), ReadValue<Keys>(args, 1, kWhere), I(2));
        return;
      case 4: if (has(2)) OnPhoneSongsExist(S(0), ReadValue<Keys>(args, 1, kWhere)); return;
      case 5: case 9: if (has(1)) OnPhoneInt(id, I(0)); return;
      case 6: OnPhoneDisconnect(); return;
      case 7: if (has(4)) OnPhoneProgress(S(0), I(1), I(2), I(3)); return;
      case 8: if (has(2)) OnPhoneIntFlag(I(0), B(1)); return;
      case 10: if (has(3)) OnPhonePointerIntFlag(P(0), I(1), B(2)); return;
      case 11: OnPhoneSelectionClear(); return;
      case 13: if (has(1)) OnPhoneCheckBoxShow(B(0)); return;
      case 14: case 17: case 20: case 21: case 22: case 25: OnPhoneSignal(id); return;
      case 15: if (has(1)) OnPhoneItems(V(0)); return;
      case 18: if (has(2)) OnPhoneItemPairs(V(0), V(1)); return;
      case 19: if (has(1)) OnPhoneConnectChanged(B(0)); return;
      case 23: if (has(3)) OnPhoneFlags(B(0), B(1), B(2)); return;
      case 26: if (has(3)) OnPhonePointerInts(P(0), I(1), I(2)); return;
      default:
        DiagnosticAssert("false", kWhere);
        return;
    }
  }

  virtual void OnPhoneStatusChanged(int status) {}
  virtual void OnPhoneSongsState(const std::string& text, const Keys& keys, int value) {}
  virtual void OnPhoneSongsExist(const std::string& text, const Keys& keys) {}
  virtual void OnPhoneDisconnect() {}
  virtual void OnPhoneSelectionClear() {}
  virtual void OnPhoneCheckBoxShow(bool show) {}
  virtual void OnPhoneConnectChanged(bool connected) {}
  // Ids whose callbacks the module never overrides, grouped by argument list.
  virtual void OnPhoneFlag(int id, bool value) {}
  virtual void OnPhoneText(const std::string& text) {}
  virtual void OnPhoneInt(int id, int value) {}
  virtual void OnPhoneProgress(const std::string& text, int a, int b, int c) {}
  virtual void OnPhoneIntFlag(int value, bool flag) {}
  virtual void OnPhonePointerIntFlag(void* pointer, int value, bool flag) {}
  virtual void OnPhoneSignal(int id) {}
  virtual void OnPhoneItems(const std::vector<int>& items) {}
  virtual void OnPhoneItemPairs(const std::vector<int>& a, const std::vector<int>& b) {}
  virtual void OnPhoneFlags(bool a, bool b, bool c) {}
  virtual void OnPhonePointerInts(void* pointer, int a, int b) {}
};
