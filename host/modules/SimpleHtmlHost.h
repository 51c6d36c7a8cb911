// The host of the page views ("IIEProxyHostData") of the reference host: it
// makes NullHtmlView views until a real page process exists.
#pragma once

#include "host/HostModules.h"

namespace modules {

class SimpleHtmlHost : public IIEProxyHostData {
 public:
  // IIEProxyHostData:
  IInterProcessHtmlView* CreateHtmlView(int kind) override;
};

}  // namespace modules
