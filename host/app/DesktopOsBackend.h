// The reference host's OS backend on a Linux desktop: folders and web
// addresses go to xdg-open and the timed shutdown to systemctl, each started
// from an argument vector. Only http and https addresses and existing
// folders are opened. The shutdown is refused unless the host was started
// with --really-shutdown. Message boxes, pickers and sounds stay with the backend
// it was installed over.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "os/OsServices.h"

enum class ShutdownPermission { kRefused, kAllowed };

class DesktopOsBackend : public os::OsBackend {
 public:
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  DesktopOsBackend(os::OsBackend& fallback, ShutdownPermission shutdown, Launcher launcher);
  DesktopOsBackend(const DesktopOsBackend&) = delete;
  DesktopOsBackend& operator=(const DesktopOsBackend&) = delete;

  // os::OsBackend:
  int ShowMessageBox(const os::MessageBoxRequest& request) override;
  os::FolderPickResult BrowseForFolder(HWND owner, const std::string& title) override;
  std::vector<std::string> PickFiles(HWND owner, const std::string& start_folder,
                                     const std::string& filter) override;
  bool OpenFolder(const std::string& path) override;
  bool OpenUrl(const std::string& url) override;
  void PlaySoundAsync(const std::string& path) override;
  bool EnableShutdownPrivilege() override;
  void ExitWindows(UINT flags, DWORD reason) override;

 private:
  os::OsBackend& fallback_;
  ShutdownPermission shutdown_;
  Launcher launcher_;
};
