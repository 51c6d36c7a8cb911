// Observer of the charge data ("modUser_4"), ids 0 to 3.
#pragma once

#include <vector>

#include "IMessageObserver.h"

class IChargeDataObserver : public IMessageObserver {
 public:
  void OnMessage(int id, JxLib::ArgumentList& args) override {
    using namespace JxLib;
    static constexpr const char* kWhere = "IChargeDataObserver::OnMessage";
    auto I = [&](size_t i) { return ReadValue<int>(args, i, kWhere); };
    auto B = [&](size_t i) { return ReadValue<bool>(args, i, kWhere); };
    auto V = [&](size_t i) { return ReadValue<std::vector<int>>(args, i, kWhere); };
    auto has = [&](size_t n) { return HasArguments(args, n, kWhere); };
    switch (id) {
      case 0: OnChargeInfoReady(); return;
      case 1: OnChargeInfoChanged(); return;
      case 2: if (has(3)) OnChargeNotice2(I(0), B(1), V(2)); return;
      case 3: if (has(3)) OnChargeNotice3(I(0), B(1), V(2)); return;
      default:
        DiagnosticAssert("false", kWhere);
        return;
    }
  }

  virtual void OnChargeInfoReady() {}
  virtual void OnChargeInfoChanged() {}
  // The two callbacks that the module never overrides.
  virtual void OnChargeNotice2(int value, bool flag, std::vector<int> items) {}
  virtual void OnChargeNotice3(int value, bool flag, std::vector<int> items) {}
};
