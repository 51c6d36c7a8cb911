// The app's shutdown of the computer: in a dry run (the default) the timed
// shutdown only prints what it would do; otherwise it asks systemd to power
// off. The other OS services go to the backend that was in force before.
#pragma once

#include "os/OsServices.h"

class ShutdownBackend : public os::OsBackend {
 public:
  enum class Mode { kDryRun, kReal };

  // Installs itself; the destructor puts the previous backend back.
  explicit ShutdownBackend(Mode mode);
  ShutdownBackend(const ShutdownBackend&) = delete;
  ShutdownBackend& operator=(const ShutdownBackend&) = delete;
  ~ShutdownBackend() override;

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
  Mode mode_;
  os::OsBackend* previous_;
};
