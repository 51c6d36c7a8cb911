// The network check ("modsyslist_2") of the reference host: always connected.
#pragma once

#include "host/HostModules.h"

namespace modules {

class SimpleNetCheck : public ICheckNetData {
 public:
  // ICheckNetData:
  bool IsConnected() override;
};

}  // namespace modules
