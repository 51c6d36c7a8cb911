// The phone manager ("modandroidmgr") of the reference host: a simulated
// phone whose storage is a folder (the setting "jxhost.phone"/"folder", by
// default "phone" in the data folder). Connecting makes the folder if needed
// and announces the phone to "modandroidmgrobserver"; disconnecting clears
// the copy selection. Whether the phone is connected, and the folder it was
// connected on, survive a restart, as long as the folder is still there.
#pragma once

#include <set>
#include <string>

#include "host/HostModules.h"

class IConfigManager;

namespace modules {

class SimpleAndroidMgr : public IAndroidMgrData {
 public:
  // Phone states of GetPhoneState.
  static constexpr int kDisconnected = 0;
  static constexpr int kConnected = 1;

  SimpleAndroidMgr(IConfigManager& config, std::string default_folder);
  SimpleAndroidMgr(const SimpleAndroidMgr&) = delete;
  SimpleAndroidMgr& operator=(const SimpleAndroidMgr&) = delete;
  ~SimpleAndroidMgr() override;

  // False, with a diagnostic, when the phone's folder cannot be made.
  bool Connect();
  void Disconnect();
  // Where songs copied or downloaded to the phone go.
  const std::string& device_folder() const { return folder_; }
  // The songs chosen for copying, by file path (or RID for songs without a file).
  const std::set<std::string>& copy_selection() const { return selection_; }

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

 private:
  bool FolderIsThere() const;
  void Announce();

  IConfigManager& config_;
  std::string folder_;
  bool connected_ = false;
  std::set<std::string> selection_;
};

}  // namespace modules
