// Placeholder of the dialog CShutDownSettingDialog; its issue brings the behaviour.
#pragma once

#include <string>
#include <vector>

#include "ui/JxBaseDialog.h"

class CDownloadChannel;
class CSongInfoBase;

class CShutDownSettingDialog : public CJxBaseDialog {
 public:
  CShutDownSettingDialog();
  ~CShutDownSettingDialog() override;

  std::string GetWindowClassName() const override { return "ShutDownSettingDialog"; }

};
