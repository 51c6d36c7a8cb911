// The host's main frame ("IMainFrame"): its window, its skin's controls, the
// routing of control notifications, and the state of the screen.
#pragma once

#include <string>

#include "WinDefs.h"
#include "host/IData.h"

// The display modes of the main window that the module tells apart
// (GetWindowMode answers an int; other values are the host's own).
enum WindowMode : int {
  // Dialogs may be owned by the main window in these two.
  kWindowModeNormal = 0,
  kWindowModeFull = 2,
  // The compact modes, in which the start tips stay quiet and the bubble
  // stays on the pointer.
  kWindowModeMini = 3,
  kWindowModeMiniList = 5,
  // The main window is out of sight: the finish tip shows.
  kWindowModeHidden = 4,
};

class IChannel;
class INotifyUI;
class IDialogBuilderCallback;
class CControlUI;

class IMainFrame : public IData {
 public:
  virtual HWND GetMainWnd() = 0;
  virtual void AddChannel(IChannel* channel) = 0;
  // Id of the channel on screen (the download channel is 6).
  virtual int GetCurChannel() = 0;
  // One of WindowMode, or another mode of the host.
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
