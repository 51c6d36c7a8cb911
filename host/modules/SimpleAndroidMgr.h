// The phone manager ("modandroidmgr") of the reference host: no phone is
// ever attached, so there is no copy selection to keep.
#pragma once

#include "host/HostModules.h"

namespace modules {

class SimpleAndroidMgr : public IAndroidMgrData {
 public:
  // IAndroidMgrData:
  int GetPhoneState() override;
  bool GetDeviceInfo(JxDeviceInfo& info) override;
  void RefreshPhoneState(int value) override;
  bool IsDeviceAttached() override;
  bool IsCheckMode() override;
  void AddCopySelection(const std::vector<CSongInfoBase*>& songs) override;
  void RemoveCopySelection(const std::vector<CSongInfoBase*>& songs) override;
  void ResetCopySelection() override;
  void ReportSongs(const std::vector<CSongInfoBase*>& songs, bool flag) override;
};

}  // namespace modules
