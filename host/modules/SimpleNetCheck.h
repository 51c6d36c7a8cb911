// The network check ("modsyslist_2") of the reference host. Its catalogue
// server runs on the loopback interface, so the host is online unless the
// setting "jxhost.netcheck"/"offline" says otherwise; a change is announced
// to "modsyslist_4".
#pragma once

#include "host/HostModules.h"

class IConfigManager;

namespace modules {

class SimpleNetCheck : public ICheckNetData {
 public:
  explicit SimpleNetCheck(IConfigManager& config) : config_(config) {}
  SimpleNetCheck(const SimpleNetCheck&) = delete;
  SimpleNetCheck& operator=(const SimpleNetCheck&) = delete;

  void SetConnected(bool connected);

  // ICheckNetData:
  bool IsConnected() override;

 private:
  IConfigManager& config_;
};

}  // namespace modules
