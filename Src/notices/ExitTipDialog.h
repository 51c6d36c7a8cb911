// The warning when the host wants to exit while downloads run: exit anyway,
// stay, or shut the computer down after the downloads instead; a check box
// stops the warning. The answer goes to the host as "IsExitWhenDowning".
// The channel runs it modally on its handler's stack; while the object
// exists the channel's exit-tip flag is set.
#pragma once

#include <string>

#include "notices/TipDialog.h"

class CDownloadChannel;

class CExitTipDialog : public CTipDialog {
 public:
  explicit CExitTipDialog(CDownloadChannel* channel);
  ~CExitTipDialog() override;

  // CWindowWnd:
  std::string GetWindowClassName() const override { return "ExitTipDialog"; }
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  // INotifyUI:
  void Notify(TNotifyUI& msg) override;

 protected:
  // CJxBaseDialog:
  LRESULT OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;

 private:
  void WireControls();
  // The "no tip" check box's state, kept in the settings.
  void SaveNoTip();

  CDownloadChannel* channel_;
};
