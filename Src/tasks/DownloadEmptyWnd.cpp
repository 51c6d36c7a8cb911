#include "tasks/DownloadEmptyWnd.h"

#include "common/DownloadActions.h"
#include "channel/HostAccess.h"
#include "ui/Button.h"
#include "ui/TabLayout.h"

CDownloadEmptyWnd::CDownloadEmptyWnd() : CBaseDownloadList("") {
  routes.On(host::FindMain<CButtonUI>("downloadshutdown1"), "click", [](TNotifyUI&) {
    download_events::ShutDownNotify.Post(0, kShutDownOpenSettings);
  });
  routes.On(host::FindMain<CButtonUI>("downloadsetting1"), "click",
            [](TNotifyUI&) { ShowDownloadSettings(); });
}

CDownloadEmptyWnd::~CDownloadEmptyWnd() = default;

std::string CDownloadEmptyWnd::GetPageUrl() { return BuildPageUrl("download.html", "?page=0"); }
std::string CDownloadEmptyWnd::GetContainerName() { return names::kContainerDownloadEmpty; }
std::string CDownloadEmptyWnd::GetPanelName() { return "DownloadEmptyPage"; }
std::string CDownloadEmptyWnd::GetTabPageName() { return names::kPageDownloadingEmpty; }

bool CDownloadEmptyWnd::IsPageSelected() {
  auto* tabs = host::FindMain<CTabLayoutUI>(names::kRightTabs);
  return tabs && tabs->GetCurSelName() == GetTabPageName();
}
