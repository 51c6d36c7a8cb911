// The player's icon in the notification area, shown in the browser. The tab
// asks with {"t":"windowMode","mode":4} to send the main window to the tray
// (the window is hidden and the main frame's GetWindowMode answers 4, so the
// finish tip may open) and with mode 0 to bring it back as a normal window.
// The tab hears {"t":"windowMode","mode":M} when it connects and whenever the
// mode changes, also when the host brought the window back by itself (a
// tip's link calls ShowMainFrame). A main window that a modal dialog blocks
// stays on screen. Runs on the UI loop.
//
// TYPICAL USAGE (FrontEnd)
//   TrayArea tray(loop, link);
//   on "windowMode" from the tab:   tray.OnRequest(message);
//   on a (re)connecting tab:        tray.ResendAll();
#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

class CMainFrame;

namespace os {
class UiLoop;
}

namespace frontend {

class ClientLink;

class TrayArea {
 public:
  // How often the mode is compared with what the tab was told.
  static constexpr int kWatchMs = 100;

  TrayArea(os::UiLoop* loop, ClientLink* link);
  TrayArea(const TrayArea&) = delete;
  TrayArea& operator=(const TrayArea&) = delete;
  ~TrayArea();

  void OnRequest(const nlohmann::json& message);
  // Tells a (re)connected tab the mode and keeps it told from then on.
  void ResendAll();

 private:
  void ToTray(CMainFrame& frame);
  void FromTray(CMainFrame& frame);
  void SendIfChanged();
  void Watch();

  os::UiLoop* loop_;
  ClientLink* link_;
  std::optional<int> sent_mode_;
  bool watching_ = false;
  std::uint64_t watch_task_ = 0;
};

}  // namespace frontend
