// The VIP data ("modvip") of the reference host: the user is not a VIP,
// acceleration stays off, and every format may be downloaded.
#pragma once

#include "host/HostModules.h"

namespace modules {

class SimpleVip : public IVipData {
 public:
  // IVipData:
  bool IsVipUser() override;
  bool IsVipAccelerateOn() override;
  bool SwitchAccelerateOn() override;
  int GetFormatRight(int format_id) override;
  void PayAndDownload(HWND owner, int kind, const std::string& text) override;
  void ShowVipGuide(HWND owner, int kind, int type) override;
};

}  // namespace modules
