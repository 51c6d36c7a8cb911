// Placeholder of the dialog CShutDownTipDialog; its issue brings the behaviour.
#pragma once

#include <string>
#include <vector>

#include "ui/JxBaseDialog.h"

class CDownloadChannel;
class CSongInfoBase;

class CShutDownTipDialog : public CJxBaseDialog {
 public:
  CShutDownTipDialog();
  ~CShutDownTipDialog() override;

  std::string GetWindowClassName() const override { return "ShutDownTipDialog"; }

};
