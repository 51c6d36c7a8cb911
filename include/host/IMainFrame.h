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
  virtual HWND GetMainWnd() = 0;
  virtual void AddChannel(IChannel* channel) = 0;
  // Id of the channel on screen (the download channel is 6).
  virtual int GetCurChannel() = 0;
  // 0 and 2 allow dialogs owned by the main window; 4 shows the finish tip;
  // 3 and 5 are the compact modes that suppress tips.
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
