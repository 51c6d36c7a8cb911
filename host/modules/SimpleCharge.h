// The charge data ("modUser_3") of the reference host. The charge mode is the
// host setting "jxhost.charge"/"enabled" (off by default, so download
// requests open the native download dialog); charge reports go to the log
// "HostCharge.txt".
#pragma once

#include "host/HostModules.h"

class IConfigManager;

namespace modules {

class SimpleCharge : public IChargeData {
 public:
  explicit SimpleCharge(IConfigManager& config) : config_(config) {}
  SimpleCharge(const SimpleCharge&) = delete;
  SimpleCharge& operator=(const SimpleCharge&) = delete;

  void SetChargeEnabled(bool enabled);

  // IChargeData:
  bool IsChargeEnabled() override;
  void ReportCharge(const std::string& action, const std::string& text, const std::string& rid,
                    int kbps, const std::string& kind) override;

 private:
  IConfigManager& config_;
};

}  // namespace modules
