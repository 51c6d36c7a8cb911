// The web page update data ("modUpdateWeb_1") of the reference host: its
// pages ship with it, so there is never anything to update.
#pragma once

#include "host/HostModules.h"

namespace modules {

class SimpleUpdateWeb : public IUpdateWebData {
 public:
  // IUpdateWebData:
  void UpdateWebPages(const std::string& name, const std::string& folder, int kind) override;
};

}  // namespace modules
