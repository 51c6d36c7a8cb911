/*
 * Turns requests to open or power off into argument vectors for launcher_, after checking the
 * argument or the permission here, and passes the rest to fallback_ unchanged. The permission is
 * fixed at construction. fallback_ is held by reference, so that backend must outlive this one.
 */
#include "DesktopOsBackend.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "jxlib/Path.h"
#include "os/ProgramLauncher.h"

DesktopOsBackend::DesktopOsBackend(os::OsBackend& fallback, ShutdownPermission shutdown,
                                   Launcher launcher)
    : fallback_(fallback), shutdown_(shutdown), launcher_(std::move(launcher)) {}

int DesktopOsBackend::ShowMessageBox(const os::MessageBoxRequest& request) {
  return fallback_.ShowMessageBox(request);
}

os::FolderPickResult DesktopOsBackend::BrowseForFolder(HWND owner, const std::string& title) {
  return fallback_.BrowseForFolder(owner, title);
}

std::vector<std::string> DesktopOsBackend::PickFiles(HWND owner, const std::string& start_folder,
                                                     const std::string& filter) {
  return fallback_.PickFiles(owner, start_folder, filter);
}

bool DesktopOsBackend::OpenFolder(const std::string& path) {
  std::error_code error;
  const std::filesystem::path folder =
      std::filesystem::absolute(std::filesystem::path(Dir::ToNative(path)), error);
  // The empty path is tested by itself because making it absolute can give the current folder.
  // is_directory returns false on an error, so a path that cannot be examined is refused like a
  // missing one.
  if (error || path.empty() || !std::filesystem::is_directory(folder, error)) {
    std::fprintf(stderr, "jxhost: not a folder, not opened: %s\n", path.c_str());
    return false;
  }
  // Absolute, so that a name beginning with "-" cannot read as an option.
  return launcher_({"xdg-open", folder.string()});
}

bool DesktopOsBackend::OpenUrl(const std::string& url) {
  if (!os::IsWebAddress(url)) {
    std::fprintf(stderr, "jxhost: not an http or https address, not opened\n");
    return false;
  }
  return launcher_({"xdg-open", url});
}

void DesktopOsBackend::PlaySoundAsync(const std::string& path) { fallback_.PlaySoundAsync(path); }

bool DesktopOsBackend::EnableShutdownPrivilege() {
  // Only reports the permission; nothing is changed in the system.
  return shutdown_ == ShutdownPermission::kAllowed;
}

void DesktopOsBackend::ExitWindows(UINT flags, DWORD reason) {
  // Checked again here, so a caller that ignored the result of EnableShutdownPrivilege still
  // cannot power off.
  if (shutdown_ != ShutdownPermission::kAllowed) {
    std::fprintf(stderr, "jxhost: shutdown refused (start with --really-shutdown to allow it)\n");
    return;
  }
  launcher_({"systemctl", "poweroff"});
}
