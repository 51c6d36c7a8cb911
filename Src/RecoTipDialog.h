// Placeholder of the dialog CRecoTipDialog; its issue brings the behaviour.
#pragma once

#include <string>
#include <vector>

#include "ui/JxBaseDialog.h"

class CDownloadChannel;
class CSongInfoBase;

class CRecoTipDialog : public CJxBaseDialog {
 public:
  CRecoTipDialog();
  ~CRecoTipDialog() override;

  std::string GetWindowClassName() const override { return "RecoTipDialog"; }

  void SetAddedCount(int count) { added_count_ = count; }

 private:
  int added_count_ = 0;
};
