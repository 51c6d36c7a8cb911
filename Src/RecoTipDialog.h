// The tip after a scan that added songs: how many were added, an offer to
// recognise the song information of the whole library, and a check box that
// turns the tip off for good. The channel opens it modally and deletes it.
#pragma once

#include <string>

#include "ControlHandlers.h"
#include "ui/JxBaseDialog.h"

class CCheckBoxUI;

class CRecoTipDialog : public CJxBaseDialog {
 public:
  CRecoTipDialog();
  ~CRecoTipDialog() override;

  std::string GetWindowClassName() const override { return "RecoTipDialog"; }
  std::string GetSkinStyle() override { return "PopWnd"; }

  void SetAddedCount(int count) { m_nAddedCount = count; }

  // INotifyUI:
  void Notify(TNotifyUI& msg) override { routes_.Dispatch(msg); }

 protected:
  LRESULT OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;
  LRESULT OnSysCommand(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;

 private:
  void WireControls();
  // Stores the no-tip choice; a missing check box counts as not ticked.
  void StoreNoTipChoice();

  int m_nAddedCount = 0;
  CCheckBoxUI* m_pNoTipCheck = nullptr;
  CControlHandlers routes_;
};
