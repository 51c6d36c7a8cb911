/*
 * Backs a tab page with two main-window buttons: one opens the download settings, the other posts
 * a shutdown message to the download observers. The constructor subscribes to the buttons it
 * finds, and the destructor unsubscribes the same ones. Clicks then reach Notify, which tells the
 * buttons apart by pointer.
 */
#include "DownloadEmptyWnd.h"

#include "DownloadActions.h"
#include "HostAccess.h"
#include "ModuleEntryScope.h"
#include "ui/Button.h"
#include "ui/TabLayout.h"

CDownloadEmptyWnd::CDownloadEmptyWnd() : CBaseDownloadList("") {
  shutdownButton = host::FindMainControlAs<CButtonUI>("downloadshutdown1", "Button");
  settingButton = host::FindMainControlAs<CButtonUI>("downloadsetting1", "Button");
  IMainFrame* frame = host::MainFrame();
  if (!frame) return;
  // Each button is tested alone, so a skin that lacks one still gets the other working.
  if (shutdownButton) frame->AddNotifier(this, shutdownButton);
  if (settingButton) frame->AddNotifier(this, settingButton);
}

CDownloadEmptyWnd::~CDownloadEmptyWnd() {
  IMainFrame* frame = host::MainFrame();
  if (!frame) return;
  if (shutdownButton) frame->RemoveNotifier(this, shutdownButton);
  if (settingButton) frame->RemoveNotifier(this, settingButton);
}

std::string CDownloadEmptyWnd::GetPageUrl() { return BuildPageUrl("download.html", "?page=0"); }
std::string CDownloadEmptyWnd::GetContainerName() { return names::kContainerDownloadEmpty; }
std::string CDownloadEmptyWnd::GetPanelName() { return "DownloadEmptyPage"; }
std::string CDownloadEmptyWnd::GetTabPageName() { return names::kPageDownloadingEmpty; }

bool CDownloadEmptyWnd::IsPageSelected() {
  auto* tabs = host::FindMainControlAs<CTabLayoutUI>(names::kRightTabs, "TabLayout");
  // No option button marks this page, so the selected tab's name decides; without the tab control
  // the page counts as not selected.
  return tabs && tabs->GetCurSelName() == GetTabPageName();
}

void CDownloadEmptyWnd::Notify(TNotifyUI& msg) {
  ModuleEntryScope entry;
  // Dropping null senders here keeps them from matching a button pointer that is null because the
  // control was not found.
  if (msg.sType != "click" || !msg.pSender) return;
  if (msg.pSender == settingButton) {
    ShowDownloadSettings();
  } else if (msg.pSender == shutdownButton) {
    // Posted with no delay, with kShutDownOpenSettings as its argument telling the observers which
    // shutdown action is wanted.
    host::Post(names::kObsDownload, names::kMsgShutDownNotify, 0,
               {JxLib::Variant(kShutDownOpenSettings)});
  }
}
