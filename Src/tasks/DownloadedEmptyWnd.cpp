#include "tasks/DownloadedEmptyWnd.h"

#include "common/DownloadActions.h"
#include "channel/HostAccess.h"
#include "ui/Button.h"
#include "ui/TabLayout.h"

CDownloadedEmptyWnd::CDownloadedEmptyWnd() : CBaseDownloadList("") {
  routes.On(host::FindMain<CButtonUI>("downloadsetting21"), "click",
            [](TNotifyUI&) { ShowDownloadSettings(); });
}

CDownloadedEmptyWnd::~CDownloadedEmptyWnd() = default;

std::string CDownloadedEmptyWnd::GetPageUrl() { return BuildPageUrl("download.html", "?page=1"); }
std::string CDownloadedEmptyWnd::GetContainerName() { return names::kContainerDownloadedEmpty; }
std::string CDownloadedEmptyWnd::GetPanelName() { return "DownloadedEmptyPage"; }
std::string CDownloadedEmptyWnd::GetTabPageName() { return names::kPageDownloadedEmpty; }

bool CDownloadedEmptyWnd::IsPageSelected() {
  auto* tabs = host::FindMain<CTabLayoutUI>(names::kRightTabs);
  return tabs && tabs->GetCurSelName() == GetTabPageName();
}
