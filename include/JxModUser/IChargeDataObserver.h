// Observer of the charge data ("modUser_4"), ids 0 to 3.
#pragma once

#include <vector>

#include "IMessageObserver.h"

class IChargeDataObserver : public IMessageObserver {
 public:
  void OnMessage(int id, JxLib::ArgumentList& args) override {
    using namespace JxLib;
    static constexpr const char* kWhere = "IChargeDataObserver::OnMessage";
    switch (id) {
      case 0: OnChargeInfoReady(); return;
      case 1: OnChargeInfoChanged(); return;
      case 2: case 3:
        if (HasArguments(args, 3, kWhere))
          OnChargeResult(id, ReadValue<int>(args, 0, kWhere), ReadValue<bool>(args, 1, kWhere),
                         ReadValue<std::vector<int>>(args, 2, kWhere));
        return;
      default:
        DiagnosticAssert("false", kWhere);
        return;
    }
  }

  virtual void OnChargeInfoReady() {}
  virtual void OnChargeInfoChanged() {}
  virtual void OnChargeResult(int id, int value, bool flag, std::vector<int> items) {}
};
