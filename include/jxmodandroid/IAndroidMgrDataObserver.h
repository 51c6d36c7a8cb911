// Observer of the phone manager ("modandroidmgrobserver"), ids 0 to 26.
//
// One callback per id, declared in the order of the host's table (which
// groups ids by argument list); the numbered ones the module never overrides.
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
      case 0: if (has(1)) OnPhoneNotice0(B(0)); return;
      case 1: if (has(1)) OnPhoneNotice1(S(0)); return;
      case 2: if (has(1)) OnPhoneStatusChanged(I(0)); return;
      case 3:
        if (has(3)) OnPhoneSongsState(S(0), ReadValue<Keys>(args, 1, kWhere), I(2));
        return;
      case 4: if (has(2)) OnPhoneSongsExist(S(0), ReadValue<Keys>(args, 1, kWhere)); return;
      case 5: if (has(1)) OnPhoneNotice5(I(0)); return;
      case 6: OnPhoneDisconnect(); return;
      case 7: if (has(4)) OnPhoneNotice7(S(0), I(1), I(2), I(3)); return;
      case 8: if (has(2)) OnPhoneNotice8(I(0), B(1)); return;
      case 9: if (has(1)) OnPhoneNotice9(I(0)); return;
      case 10: if (has(3)) OnPhoneNotice10(P(0), I(1), B(2)); return;
      case 11: OnPhoneSelectionClear(); return;
      case 12: if (has(1)) OnPhoneNotice12(B(0)); return;
      case 13: if (has(1)) OnPhoneCheckBoxShow(B(0)); return;
      case 14: OnPhoneNotice14(); return;
      case 15: if (has(1)) OnPhoneNotice15(V(0)); return;
      case 16: if (has(1)) OnPhoneNotice16(B(0)); return;
      case 17: OnPhoneNotice17(); return;
      case 18: if (has(2)) OnPhoneNotice18(V(0), V(1)); return;
      case 19: if (has(1)) OnPhoneConnectChanged(B(0)); return;
      case 20: OnPhoneNotice20(); return;
      case 21: OnPhoneNotice21(); return;
      case 22: OnPhoneNotice22(); return;
      case 23: if (has(3)) OnPhoneNotice23(B(0), B(1), B(2)); return;
      case 24: if (has(1)) OnPhoneNotice24(B(0)); return;
      case 25: OnPhoneNotice25(); return;
      case 26: if (has(3)) OnPhoneNotice26(P(0), I(1), I(2)); return;
      default:
        DiagnosticAssert("false", kWhere);
        return;
    }
  }

  virtual void OnPhoneNotice0(bool value) {}
  virtual void OnPhoneNotice12(bool value) {}
  virtual void OnPhoneNotice16(bool value) {}
  virtual void OnPhoneNotice24(bool value) {}
  virtual void OnPhoneNotice1(const std::string& text) {}
  virtual void OnPhoneStatusChanged(int status) {}
  virtual void OnPhoneSongsState(const std::string& text, const Keys& keys, int value) {}
  virtual void OnPhoneSongsExist(const std::string& text, const Keys& keys) {}
  virtual void OnPhoneNotice5(int value) {}
  virtual void OnPhoneNotice9(int value) {}
  virtual void OnPhoneDisconnect() {}
  virtual void OnPhoneNotice7(const std::string& text, int a, int b, int c) {}
  virtual void OnPhoneNotice8(int value, bool flag) {}
  virtual void OnPhoneNotice10(void* pointer, int value, bool flag) {}
  virtual void OnPhoneSelectionClear() {}
  virtual void OnPhoneCheckBoxShow(bool show) {}
  virtual void OnPhoneNotice14() {}
  virtual void OnPhoneNotice17() {}
  virtual void OnPhoneNotice20() {}
  virtual void OnPhoneNotice21() {}
  virtual void OnPhoneNotice22() {}
  virtual void OnPhoneNotice25() {}
  virtual void OnPhoneNotice15(const std::vector<int>& items) {}
  virtual void OnPhoneNotice18(const std::vector<int>& a, const std::vector<int>& b) {}
  virtual void OnPhoneConnectChanged(bool connected) {}
  virtual void OnPhoneNotice23(bool a, bool b, bool c) {}
  virtual void OnPhoneNotice26(void* pointer, int a, int b) {}
};
