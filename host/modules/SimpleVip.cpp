#include "SimpleVip.h"

#include <cstdio>

namespace modules {

bool SimpleVip::IsVipUser() { return false; }

bool SimpleVip::IsVipAccelerateOn() { return false; }

// Acceleration is for VIP users only.
bool SimpleVip::SwitchAccelerateOn() { return false; }

int SimpleVip::GetFormatRight(int format_id) { return 0; }

void SimpleVip::PayAndDownload(HWND owner, int kind, const std::string& text) {
  std::fprintf(stderr, "jxhost: paying is not available in this host\n");
}

void SimpleVip::ShowVipGuide(HWND owner, int kind, int type) {
  std::fprintf(stderr, "jxhost: the VIP guide is not available in this host\n");
}

}  // namespace modules
