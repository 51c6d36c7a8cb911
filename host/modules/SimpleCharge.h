// The charge data ("modUser_3") of the reference host: the charge mode is
// off, so download requests open the native download dialog, and charge
// reports go nowhere.
#pragma once

#include "host/HostModules.h"

namespace modules {

class SimpleCharge : public IChargeData {
 public:
  // IChargeData:
  bool IsChargeEnabled() override;
  void ReportCharge(const std::string& action, const std::string& text, const std::string& rid,
                    int kbps, const std::string& kind) override;
};

}  // namespace modules
