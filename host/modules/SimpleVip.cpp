/*
 * Keeps VIP membership and acceleration as two booleans in the configuration, with no copy in
 * memory, so every question reads the settings again. The object listens under the observer name
 * from construction to destruction; the handlers of messages 8 and 9 both end in SetVipUser(true).
 * A change is stored before it is announced, so an observer that asks back gets the new answer.
 */
#include "SimpleVip.h"

#include <cstdio>

#include "ObserverNotify.h"
#include "datadef/SongInfoBase.h"
#include "host/ConfigManager.h"
#include "host/MessageManager.h"

namespace modules {

namespace {

constexpr char kSection[] = "jxhost.vip";
constexpr char kVipObserver[] = "modvipobserver";
constexpr int kMsgVipInfoChanged = 0;
constexpr int kMsgAccelerateChanged = 6;
// The download module's format ids of the lossless (APE) and video (MKV) levels.
constexpr int kFormatLossless = 8;
constexpr int kFormatVideo = 15;
constexpr int kRightAllowed = 0;
constexpr int kRightNeedsVip = 1;

}  // namespace

SimpleVip::SimpleVip(IConfigManager& config) : config_(config) {
  AfxGetMessageManager()->RegisterObserver(kVipObserver, this, 2);
}

SimpleVip::~SimpleVip() { AfxGetMessageManager()->UnregisterObserver(kVipObserver, this); }

void SimpleVip::SetVipUser(bool vip) {
  // An unchanged value stops here, so asking for the guide twice neither writes the setting nor
  // notifies again.
  if (vip == IsVipUser()) return;
  config_.SetConfigBool(kSection, "member", vip);
  // Cleared with the membership, or a later membership would start with acceleration already on.
  if (!vip) config_.SetConfigBool(kSection, "accelerate", false);
  std::fprintf(stderr, "jxhost: VIP membership %s\n", vip ? "on" : "off");
  Notify(kVipObserver, kMsgVipInfoChanged);
}

bool SimpleVip::IsVipUser() {
  bool vip = false;
  config_.GetConfigBool(kSection, "member", vip, false);
  return vip;
}

bool SimpleVip::IsVipAccelerateOn() {
  bool on = false;
  config_.GetConfigBool(kSection, "accelerate", on, false);
  // An "accelerate" setting left true has no effect without membership.
  return on && IsVipUser();
}

// Acceleration is for members only.
bool SimpleVip::SwitchAccelerateOn() {
  if (!IsVipUser()) return false;
  if (IsVipAccelerateOn()) return true;
  config_.SetConfigBool(kSection, "accelerate", true);
  Notify(kVipObserver, kMsgAccelerateChanged, {true});
  return true;
}

int SimpleVip::GetFormatRight(int format_id) {
  const bool members_only = format_id == kFormatLossless || format_id == kFormatVideo;
  // Format 8 gives 1 to a non-member and 0 to a member; format 2 gives 0 to both.
  return members_only && !IsVipUser() ? kRightNeedsVip : kRightAllowed;
}

// Songs are never sold one by one in this host; membership covers them.
void SimpleVip::PayAndDownload(HWND owner, int kind, const std::string& text) {
  SetVipUser(true);
}

void SimpleVip::ShowVipGuide(HWND owner, int kind, int type) { SetVipUser(true); }

void SimpleVip::OnVipNotice8(VipNoticeCode code, int value) { ShowVipGuide(nullptr, 0, code); }

void SimpleVip::OnVipNotice9(CSongInfoBase* song, SongFileType type) {
  PayAndDownload(nullptr, 0, song ? song->GetRid() : std::string());
}

}  // namespace modules
