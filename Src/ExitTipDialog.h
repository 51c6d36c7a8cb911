// Placeholder of the dialog CExitTipDialog; its issue brings the behaviour.
#pragma once

#include <string>

#include "ui/JxBaseDialog.h"

class CDownloadChannel;

class CExitTipDialog : public CJxBaseDialog {
 public:
  explicit CExitTipDialog(CDownloadChannel* channel);
  ~CExitTipDialog() override;

  std::string GetWindowClassName() const override { return "ExitTipDialog"; }

 private:
  CDownloadChannel* channel_;
};
