// The empty-library page "localemptywnd": an automatic scan of all disks,
// or a manual choice of a folder or of files. The channel creates one.
#pragma once

#include "common/NotifyRoutes.h"

class CButtonUI;

class CLocalEmptyWnd {
 public:
  CLocalEmptyWnd();
  CLocalEmptyWnd(const CLocalEmptyWnd&) = delete;
  CLocalEmptyWnd& operator=(const CLocalEmptyWnd&) = delete;
  ~CLocalEmptyWnd();

 private:
  void ScanAllDisks();
  void ShowManualMenu();
  void RunCommand(int id);

  CButtonUI* m_pManualScan = nullptr;
  CNotifyRoutes routes;
};
