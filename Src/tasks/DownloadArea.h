// The download area: a hosted web page ("download.html?page=2") selected by
// its own navigation option "btn_DownloadArea", or by the page's "JxMore"
// call. Created and deleted by the channel.
#pragma once

#include <string>

#include "tasks/BaseDownloadList.h"
#include "ILocalMusicDataObserver.h"
#include "common/NotifyRoutes.h"

class COptionUI;

class CDownloadArea : public CBaseDownloadList, public ILocalMusicDataObserver {
 public:
  CDownloadArea();
  ~CDownloadArea() override;

  // CBaseDownloadList:
  std::string GetPageUrl() override;
  std::string GetContainerName() override;
  std::string GetPanelName() override;
  std::string GetTabPageName() override;
  bool IsPageSelected() override;
  CListUI* GetListUI() override { return nullptr; }

  // IDownloadDataObserver:
  void OnShowList(const std::string& name) override;
  void OnPageReload(const std::string& page) override { ReloadPageNamed(page); }
  void OnPageCreate(const std::string& page) override { CreatePageNamed(page); }
  void OnPageShow(const std::string& page, bool show) override { ShowPageNamed(page, show); }

  // ILocalMusicDataObserver:
  void OnShowLocalList(CSongListBase* list) override;

 private:
  // Brings the area to the front and has its page made and loaded once.
  void SelectArea();

  COptionUI* areaOption = nullptr;
  CNotifyRoutes routes;
};
