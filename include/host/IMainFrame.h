// The host's main frame ("IMainFrame"): its window, its skin's controls, the
// routing of control notifications, and the state of the screen.
#pragma once

#include <string>

#include "WinDefs.h"
#include "host/IData.h"

class IChannel;
class INotifyUI;
class IDialogBuilderCallback;
class CControlUI;

class IMainFrame : public IData {
 public:
  // The states of the main window, as GetWindowMode reports them. Dialogs
  // may be owned by the main window when it is normal or maximised; the
  // finish tip shows while it is in the tray; the compact player and the
  // full screen keep the start tips quiet.
  enum WindowMode : int {
    kWindowNormal = 0,
    kWindowMinimized = 1,
    kWindowMaximized = 2,
    // The compact player instead of the main window.
    kWindowMini = 3,
    // Hidden; only the tray icon is left.
    kWindowTray = 4,
    kWindowFullScreen = 5,
  };

  virtual HWND GetMainWnd() = 0;
  virtual void AddChannel(IChannel* channel) = 0;
  // Id of the channel on screen (the download channel is 6).
  virtual int GetCurChannel() = 0;
  // One of WindowMode.
  virtual int GetWindowMode() = 0;
  virtual void AddNotifier(INotifyUI* notifier, CControlUI* control) = 0;
  virtual void RemoveNotifier(INotifyUI* notifier, CControlUI* control) = 0;
  virtual CControlUI* FindMainControl(const std::string& name) = 0;
  virtual void AddDialogBuilderCallback(IDialogBuilderCallback* callback) = 0;
  virtual void ShowChannel(int channel_id, const std::string& page) = 0;
  virtual void ShowMainFrame(int a, int b) = 0;
  virtual HWND GetDialogParentWnd() = 0;
  virtual void SetModalFlag(bool modal) = 0;
  virtual void ShowSettingsPage(int page, int a, int b) = 0;
  // True while the main frame wants no balloons (for example while a
  // full-screen view is up); the start tips stay quiet then.
  virtual bool IsBalloonSuppressed() = 0;
};
