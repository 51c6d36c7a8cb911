// Observer of the configuration ("modConfigOb"), ids 0 to 6. The only
// interface that inherits IMessageObserver virtually.
#pragma once

#include <string>

#include "IMessageObserver.h"

class IConfigDataObserver : public virtual IMessageObserver {
 public:
  void OnMessage(int id, JxLib::ArgumentList& args) override {
    using namespace JxLib;
    static constexpr const char* kWhere = "IConfigDataObserver::OnMessage";
    auto S = [&](size_t i) { return ReadText(args, i, kWhere); };
    auto P = [&](size_t i) { return ReadPointer<void>(args, i, kWhere); };
    auto has = [&](size_t n) { return HasArguments(args, n, kWhere); };
    switch (id) {
      case 0: if (has(2)) OnConfigChanged(S(0), S(1)); return;
      case 1: OnConfigNotice1(); return;
      case 2: OnConfigNotice2(); return;
      case 3: OnConfigNotice3(); return;
      case 4: if (has(1)) OnConfigNotice4(P(0)); return;
      case 5: if (has(1)) OnConfigNotice5(P(0)); return;
      case 6: if (has(2)) OnConfigNotice6(P(0), ReadValue<int>(args, 1, kWhere)); return;
      default: return;
    }
  }

  virtual void OnConfigChanged(std::string section, std::string key) {}
  virtual void OnConfigNotice1() {}
  virtual void OnConfigNotice2() {}
  virtual void OnConfigNotice3() {}
  virtual void OnConfigNotice4(void* pointer) {}
  virtual void OnConfigNotice5(void* pointer) {}
  virtual void OnConfigNotice6(void* pointer, int value) {}
};
