// Placeholder of the dialog CPathListDialog; its issue brings the behaviour.
#pragma once

#include <string>
#include <vector>

#include "ui/JxBaseDialog.h"

class CDownloadChannel;
class CSongInfoBase;

class CPathListDialog : public CJxBaseDialog {
 public:
  CPathListDialog();
  ~CPathListDialog() override;

  std::string GetWindowClassName() const override { return "PathListDialog"; }

};
