// The tip after a scan that added songs: how many were added, an offer to
// recognise the song information of the whole library, and a check box that
// turns the tip off for good. The channel opens it modally and deletes it.
#pragma once

#include <string>

#include "notices/TipDialog.h"

class CCheckBoxUI;

class CRecoTipDialog : public CTipDialog {
 public:
  CRecoTipDialog();
  ~CRecoTipDialog() override;

  std::string GetWindowClassName() const override { return "RecoTipDialog"; }

  void SetAddedCount(int count) { m_nAddedCount = count; }

 protected:
  LRESULT OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;

 private:
  void WireControls();
  // Stores the no-tip choice; a missing check box counts as not ticked.
  void StoreNoTipChoice();

  int m_nAddedCount = 0;
  CCheckBoxUI* m_pNoTipCheck = nullptr;
};
