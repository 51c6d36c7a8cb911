// The 30-second countdown before a planned shutdown. It draws the remaining
// seconds into "layout_text1", shuts the computer down when they run out,
// and every way out of it (cancel, Escape, reset, shut down now) returns the
// plan to none. The channel runs it modally, on its handler's stack.
#pragma once

#include <string>

#include "notices/TipDialog.h"
#include "ui/UIDefs.h"

class CShutDownTipDialog : public CTipDialog, public IControlRenderCallbackUI {
 public:
  static constexpr UINT_PTR kCountdownTimerId = 100;
  static constexpr UINT kCountdownTimerPeriodMs = 1000;
  static constexpr int kCountdownSeconds = 30;

  CShutDownTipDialog();
  ~CShutDownTipDialog() override;

  // CWindowWnd:
  std::string GetWindowClassName() const override { return "ShutDownTipDialog"; }
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  // INotifyUI:
  void Notify(TNotifyUI& msg) override;
  // IControlRenderCallbackUI:
  void RenderControl(ICanvas& canvas, CControlUI* control, const RECT& rect) override;

 protected:
  // CJxBaseDialog:
  LRESULT OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;
  LRESULT OnTimer(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;

 private:
  void WireControls();
  friend class ShutDownTipDialogTestApi;

  // Stops the countdown and drops the plan.
  void Cancel();

  int m_nRemainSeconds = kCountdownSeconds;
  UINT_PTR m_nCountdownTimer = 0;
  CControlUI* m_pTextLayout = nullptr;
};

// Shuts the computer down (forced) when the process gets the right to.
void ShutDownComputer();
