// The base of the channel's small pop-up dialogs (tips, the exit warning,
// the shutdown settings): a double click on the caption does not maximise
// them, and each wires its controls' handlers in `routes_` once its skin is
// loaded.
#pragma once

#include "common/ControlHandlers.h"
#include "ui/JxBaseDialog.h"

class CTipDialog : public CJxBaseDialog {
 public:
  // INotifyUI:
  void Notify(TNotifyUI& msg) override { routes_.Dispatch(msg); }

 protected:
  // CJxBaseDialog:
  LRESULT OnSysCommand(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;

  CControlHandlers routes_;
};
