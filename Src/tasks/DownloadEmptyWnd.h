// The empty-state page shown instead of the downloading list when it holds
// no task: a hosted web page ("download.html?page=0") with a settings and a
// timed-shutdown button. The downloading list creates, loads and shows it
// through the page messages.
#pragma once

#include <string>

#include "tasks/BaseDownloadList.h"
#include "common/NotifyRoutes.h"

class CDownloadEmptyWnd : public CBaseDownloadList {
 public:
  CDownloadEmptyWnd();
  ~CDownloadEmptyWnd() override;

  // CBaseDownloadList:
  std::string GetPageUrl() override;
  std::string GetContainerName() override;
  std::string GetPanelName() override;
  std::string GetTabPageName() override;
  bool IsPageSelected() override;
  CListUI* GetListUI() override { return nullptr; }

  // IDownloadDataObserver:
  void OnPageReload(const std::string& page) override { ReloadPageNamed(page); }
  void OnPageCreate(const std::string& page) override { CreatePageNamed(page); }
  void OnPageShow(const std::string& page, bool show) override { ShowPageNamed(page, show); }

 private:
  CNotifyRoutes routes;
};
