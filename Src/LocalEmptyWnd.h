// The empty-library page "localemptywnd": an automatic scan of all disks,
// or a manual choice of a folder or of files. The channel creates one.
#pragma once

#include "ui/UIDefs.h"

class CButtonUI;

class CLocalEmptyWnd : public INotifyUI {
 public:
  CLocalEmptyWnd();
  CLocalEmptyWnd(const CLocalEmptyWnd&) = delete;
  CLocalEmptyWnd& operator=(const CLocalEmptyWnd&) = delete;
  ~CLocalEmptyWnd() override;

  // INotifyUI:
  void Notify(TNotifyUI& msg) override;

 private:
  void ShowManualMenu();
  void RunCommand(int id);

  CButtonUI* m_pAutoScan = nullptr;
  CButtonUI* m_pManualScan = nullptr;
};
