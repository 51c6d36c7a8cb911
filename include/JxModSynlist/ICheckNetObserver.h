// Observer of the network check ("modsyslist_4"): only id 0.
#pragma once

#include "IMessageObserver.h"

class ICheckNetConnectObserver : public IMessageObserver {
 public:
  void OnMessage(int id, JxLib::ArgumentList& args) override {
    using namespace JxLib;
    static constexpr const char* kWhere = "ICheckNetConnectObserver::OnMessage";
    if (id != 0) {
      DiagnosticAssert("false", kWhere);
      return;
    }
    if (HasArguments(args, 1, kWhere)) OnNetCheckResult(ReadValue<bool>(args, 0, kWhere));
  }

  virtual void OnNetCheckResult(bool connected) {}
};
