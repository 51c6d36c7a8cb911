// Placeholder of the dialog CFinishTipDialog; its issue brings the behaviour.
#pragma once

#include <set>
#include <string>

#include "ui/JxBaseDialog.h"

class CSongInfoBase;

class CFinishTipDialog : public CJxBaseDialog {
 public:
  CFinishTipDialog();
  ~CFinishTipDialog() override;

  std::string GetWindowClassName() const override { return "FinishTipDialog"; }
  // The sets are copied, so the caller may change its own afterwards. The songs they point to are
  // not owned and must stay valid while used.
  void SetFinishData(const std::set<CSongInfoBase*>& finished,
                     const std::set<CSongInfoBase*>& failed, int elapsed_seconds);

 private:
  std::set<CSongInfoBase*> finished_;
  std::set<CSongInfoBase*> failed_;
  int elapsed_seconds_ = 0;
};
