// Observer of the user data ("modUser_2"), ids 0 to 21.
//
// One callback per id, declared in the order of the host's table (which
// groups ids by argument list); the numbered ones the module never overrides.
#pragma once

#include <string>

#include "IMessageObserver.h"

class IUserDataObserver : public IMessageObserver {
 public:
  void OnMessage(int id, JxLib::ArgumentList& args) override {
    using namespace JxLib;
    static constexpr const char* kWhere = "IUserDataObserver::OnMessage";
    auto S = [&](size_t i) { return ReadText(args, i, kWhere); };
    auto I = [&](size_t i) { return ReadValue<int>(args, i, kWhere); };
    auto B = [&](size_t i) { return ReadValue<bool>(args, i, kWhere); };
    auto has = [&](size_t n) { return HasArguments(args, n, kWhere); };
    switch (id) {
      case 0: if (has(1)) OnUserNotice0(B(0)); return;
      case 1: OnLogin(); return;
      case 2: if (has(1)) OnUserNotice2(B(0)); return;
      case 3: OnLogout(); return;
      case 4: OnUserNotice4(); return;
      case 5: OnUserNotice5(); return;
      case 6: OnUserNotice6(); return;
      case 7: OnUserNotice7(); return;
      case 8: OnUserNotice8(); return;
      case 9: if (has(1)) OnUserNotice9(S(0)); return;
      case 10: OnUserNotice10(); return;
      case 11: OnUserNotice11(); return;
      case 12: if (has(1)) OnUserNotice12(S(0)); return;
      case 13: OnUserNotice13(); return;
      case 14: if (has(1)) OnUserNotice14(S(0)); return;
      case 15: if (has(1)) OnUserNotice15(S(0)); return;
      case 16: if (has(1)) OnUserNotice16(I(0)); return;
      case 17: if (has(3)) OnUserNotice17(B(0), I(1), I(2)); return;
      case 18: if (has(1)) OnUserNotice18(B(0)); return;
      case 19: OnUserNotice19(); return;
      case 20: OnUserNotice20(); return;
      case 21: OnUserNotice21(); return;
      default:
        DiagnosticAssert("false", kWhere);
        return;
    }
  }

  virtual void OnUserNotice0(bool value) {}
  virtual void OnUserNotice2(bool value) {}
  virtual void OnUserNotice18(bool value) {}
  virtual void OnLogin() {}
  virtual void OnLogout() {}
  virtual void OnUserNotice4() {}
  virtual void OnUserNotice5() {}
  virtual void OnUserNotice6() {}
  virtual void OnUserNotice7() {}
  virtual void OnUserNotice8() {}
  virtual void OnUserNotice10() {}
  virtual void OnUserNotice11() {}
  virtual void OnUserNotice13() {}
  virtual void OnUserNotice19() {}
  virtual void OnUserNotice20() {}
  virtual void OnUserNotice21() {}
  virtual void OnUserNotice9(const std::string& text) {}
  virtual void OnUserNotice12(const std::string& text) {}
  virtual void OnUserNotice14(const std::string& text) {}
  virtual void OnUserNotice15(const std::string& text) {}
  virtual void OnUserNotice16(int value) {}
  virtual void OnUserNotice17(bool a, int b, int c) {}
};
