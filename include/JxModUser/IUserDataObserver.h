// Observer of the user data ("modUser_2"), ids 0 to 21.
#pragma once

#include <string>

#include "IMessageObserver.h"

class IUserDataObserver : public IMessageObserver {
 public:
  void OnMessage(int id, JxLib::ArgumentList& args) override {
    using namespace JxLib;
    static constexpr const char* kWhere = "IUserDataObserver::OnMessage";
    auto has = [&](size_t n) { return HasArguments(args, n, kWhere); };
    switch (id) {
      case 0: case 2: case 18:
        if (has(1)) OnUserFlag(id, ReadValue<bool>(args, 0, kWhere));
        return;
      case 1: OnLogin(); return;
      case 3: OnLogout(); return;
      case 4: case 5: case 6: case 7: case 8: case 10: case 11: case 13: case 19: case 20:
      case 21:
        OnUserSignal(id);
        return;
      case 9: case 12: case 14: case 15:
        if (has(1)) OnUserText(id, ReadText(args, 0, kWhere));
        return;
      case 16: if (has(1)) OnUserInt(ReadValue<int>(args, 0, kWhere)); return;
      case 17:
        if (has(3))
          OnUserState(ReadValue<bool>(args, 0, kWhere), ReadValue<int>(args, 1, kWhere),
                      ReadValue<int>(args, 2, kWhere));
        return;
      default:
        DiagnosticAssert("false", kWhere);
        return;
    }
  }

  virtual void OnLogin() {}
  virtual void OnLogout() {}
  virtual void OnUserFlag(int id, bool value) {}
  virtual void OnUserSignal(int id) {}
  virtual void OnUserText(int id, const std::string& text) {}
  virtual void OnUserInt(int value) {}
  virtual void OnUserState(bool a, int b, int c) {}
};
