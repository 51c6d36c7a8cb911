// The VIP data ("modvip") of the reference host. Membership and the download
// acceleration are settings ("jxhost.vip") that survive a restart. Lossless
// and video formats need membership; the others are free. The VIP guide
// (asked for by a page or by message 8 to "modvipobserver") stands for the
// purchase: it makes the user a member. Changes are announced to
// "modvipobserver".
#pragma once

#include "IVIPDataObserver.h"
#include "host/HostModules.h"

class IConfigManager;

namespace modules {

class SimpleVip : public IVipData, public IVIPDataObserver {
 public:
  explicit SimpleVip(IConfigManager& config);
  SimpleVip(const SimpleVip&) = delete;
  SimpleVip& operator=(const SimpleVip&) = delete;
  ~SimpleVip() override;

  void SetVipUser(bool vip);

  // IVipData:
  bool IsVipUser() override;
  bool IsVipAccelerateOn() override;
  bool SwitchAccelerateOn() override;
  int GetFormatRight(int format_id) override;
  void PayAndDownload(HWND owner, int kind, const std::string& text) override;
  void ShowVipGuide(HWND owner, int kind, int type) override;

  // IVIPDataObserver:
  void OnVipNotice8(VipNoticeCode code, int value) override;
  void OnVipNotice9(CSongInfoBase* song, SongFileType type) override;

 private:
  IConfigManager& config_;
};

}  // namespace modules
