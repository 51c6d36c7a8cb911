// The OS services and popup menus of the browser front end: message boxes,
// the folder picker, the multi-selection file dialog and menus are shown in
// the browser and answered from it (BrowserPrompts); sounds play there; a
// shutdown is shown there and left to the system backend (which only
// pretends in a dry run); addresses open in a new tab.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "os/OsServices.h"
#include "ui/Menu.h"

namespace frontend {

class BrowserPrompts;
class ClientLink;

enum class ShutdownMode { kDryRun, kReal };

class BrowserOsBackend : public os::OsBackend, public ui::MenuBackend {
 public:
  // `system` shuts the computer down (or pretends to).
  BrowserOsBackend(BrowserPrompts* prompts, ClientLink* link, std::string resource_dir,
                   ShutdownMode shutdown, os::OsBackend* system);
  BrowserOsBackend(const BrowserOsBackend&) = delete;
  BrowserOsBackend& operator=(const BrowserOsBackend&) = delete;

  // The "label|patterns|label|patterns||" filter of a file dialog as
  // [{"label", "patterns": ["*.MP3", ...]}], empty entries dropped.
  static nlohmann::json ParseFilter(const std::string& filter);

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

  // ui::MenuBackend:
  int TrackPopupMenu(const CMenuUI& menu, HWND owner, POINT screen_point) override;

 private:
  BrowserPrompts* prompts_;
  ClientLink* link_;
  std::string resource_dir_;
  ShutdownMode shutdown_;
  os::OsBackend* system_;
};

}  // namespace frontend
