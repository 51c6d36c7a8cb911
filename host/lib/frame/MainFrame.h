// The host's main frame: the main window with its skin, the lookup of its
// controls, the routing of control notifications to the notifiers that asked
// for them, and the host's screen state (channel on screen, window mode,
// modal flag) that the host or a test sets.
//
// Routing: AddNotifier(notifier, control) makes every notification whose
// sender is `control` or lies inside it reach `notifier` as well. Removing a
// notifier during dispatch is safe.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/IMainFrame.h"
#include "ui/PaintManager.h"
#include "ui/UIDefs.h"
#include "ui/WindowWnd.h"

class CMainFrame : public IMainFrame, public CWindowWnd, public INotifyUI {
 public:
  // The download channel's id.
  static constexpr int kDownloadChannelId = 6;

  // The states of the main window, as GetWindowMode reports them.
  enum WindowMode {
    kWindowNormal = 0,
    kWindowMinimized = 1,
    kWindowMaximized = 2,
    // The compact player instead of the main window.
    kWindowMini = 3,
    // Hidden; only the tray icon is left.
    kWindowTray = 4,
    kWindowFullScreen = 5,
  };

  CMainFrame();
  ~CMainFrame() override;

  // Creates the main window at `rect` and loads the skin into it.
  bool Create(const std::string& skin_path, const RECT& rect);
  CPaintManagerUI& paint_manager() { return paint_manager_; }

  // Host state.
  void SetCurChannel(int id) { cur_channel_ = id; }
  void SetWindowMode(int mode) { window_mode_ = mode; }
  void SetDialogParentWnd(HWND hwnd) { dialog_parent_ = hwnd; }
  void SetBalloonSuppressed(bool suppressed) { balloon_suppressed_ = suppressed; }
  bool modal_flag() const { return modal_flag_; }
  const std::vector<IChannel*>& channels() const { return channels_; }
  IChannel* FindChannel(int id) const;
  // Forgets a channel whose module is being unloaded.
  void RemoveChannel(IChannel* channel);
  const std::vector<IDialogBuilderCallback*>& builder_callbacks() const { return callbacks_; }
  int NotifierCount() const { return static_cast<int>(routes_.size()); }

  // The calls that report to the host, in order ("ShowChannel(6,)",
  // "SetModalFlag(1)", "ShowMainFrame(2,0)", "ShowSettingsPage(4,-1,-1)").
  const std::vector<std::string>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  // IMainFrame:
  HWND GetMainWnd() override { return GetHWND(); }
  void AddChannel(IChannel* channel) override;
  int GetCurChannel() override { return cur_channel_; }
  int GetWindowMode() override { return window_mode_; }
  void AddNotifier(INotifyUI* notifier, CControlUI* control) override;
  void RemoveNotifier(INotifyUI* notifier, CControlUI* control) override;
  CControlUI* FindMainControl(const std::string& name) override;
  void AddDialogBuilderCallback(IDialogBuilderCallback* callback) override;
  // Puts the channel on screen: the channel shown before is deactivated,
  // the new one activated.
  void ShowChannel(int channel_id, const std::string& page) override;
  // Brings the main window up: out of the tray, the task bar or the compact
  // player into the normal window; a maximised or full-screen one stays so.
  void ShowMainFrame(int a, int b) override;
  HWND GetDialogParentWnd() override;
  void SetModalFlag(bool modal) override;
  void ShowSettingsPage(int page, int a, int b) override;
  bool IsBalloonSuppressed() override { return balloon_suppressed_; }

  // INotifyUI:
  void Notify(TNotifyUI& msg) override;

  // CWindowWnd:
  std::string GetWindowClassName() const override { return "JxMainFrame"; }
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  struct Route {
    INotifyUI* notifier;
    CControlUI* control;
    bool removed;
  };

  static bool IsInside(const CControlUI* sender, const CControlUI* control);

  CPaintManagerUI paint_manager_;
  std::vector<Route> routes_;
  int dispatch_depth_ = 0;
  std::vector<IChannel*> channels_;
  std::vector<IDialogBuilderCallback*> callbacks_;
  int cur_channel_ = 0;
  int window_mode_ = 0;
  HWND dialog_parent_ = nullptr;
  bool balloon_suppressed_ = false;
  bool modal_flag_ = false;
  std::vector<std::string> calls_;
};
