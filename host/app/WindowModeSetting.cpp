/*
 * Keeps the frame's mode as one integer in the settings. Save writes whatever the frame reports;
 * the filtering happens in Restore.
 */
#include "WindowModeSetting.h"

#include "frame/MainFrame.h"
#include "host/ConfigManager.h"

namespace {

constexpr char kSection[] = "jxhost.mainframe";
constexpr char kKey[] = "windowmode";

}  // namespace

void WindowModeSetting::Restore(IConfigManager& config, CMainFrame& frame) {
  int mode = CMainFrame::kWindowNormal;
  config.GetConfigInt(kSection, kKey, mode, CMainFrame::kWindowNormal);
  const bool shown_at_start =
      mode == CMainFrame::kWindowMaximized || mode == CMainFrame::kWindowMini;
  // An unknown number in the settings also ends up here as normal, so the frame gets one of three
  // modes.
  frame.SetWindowMode(shown_at_start ? mode : CMainFrame::kWindowNormal);
}

void WindowModeSetting::Save(IConfigManager& config, CMainFrame& frame) {
  config.SetConfigInt(kSection, kKey, frame.GetWindowMode());
}
