// The operating-system services that the module calls, each through a
// replaceable backend: tests script them, the app makes them real and safe.
#pragma once

#include <string>
#include <vector>

#include "WinDefs.h"

namespace os {

struct MessageBoxRequest {
  enum class Kind { kSystem, kHost };
  Kind kind = Kind::kSystem;
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;
  int width = 0;
  int height = 0;
};

struct FolderPickResult {
  bool cancelled = true;
  // Empty when the pick named no file-system folder.
  std::string path;
};

class OsBackend {
 public:
  virtual ~OsBackend() = default;
  // The answer code of the box (IDOK ... for system boxes, the host box's
  // own codes for host boxes).
  virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
  virtual FolderPickResult BrowseForFolder(HWND owner, const std::string& title) = 0;
  // Full paths of the chosen files, in the dialog's order; empty on cancel.
  virtual std::vector<std::string> PickFiles(HWND owner, const std::string& start_folder,
                                             const std::string& filter) = 0;
  virtual bool OpenFolder(const std::string& path) = 0;
  // Opens an address with the default browser.
  virtual bool OpenUrl(const std::string& url) = 0;
  virtual void PlaySoundAsync(const std::string& path) = 0;
  // True when the process may shut the computer down.
  virtual bool EnableShutdownPrivilege() = 0;
  virtual void ExitWindows(UINT flags, DWORD reason) = 0;
};

// The backend in force; never null. The default answers cancel/no/nothing and
// writes one line to standard error per call, so that an unscripted call is
// visible.
OsBackend& Backend();
// Replaces the backend; returns the previous one. Null restores the default.
OsBackend* SetBackend(OsBackend* backend);

}  // namespace os

// Win32-like entry points over the backend. The box goes to the backend as a
// system box.
int MessageBoxA(HWND owner, const std::string& text, const std::string& caption, UINT type);
