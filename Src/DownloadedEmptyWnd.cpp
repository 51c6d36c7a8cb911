/*
 * Backs a tab page whose one button opens the download settings. The constructor subscribes to the
 * button if both it and the main frame exist, and the destructor removes that subscription under
 * the same test. Notify then acts on clicks from that button alone.
 */
#include "DownloadedEmptyWnd.h"

#include "DownloadActions.h"
#include "HostAccess.h"
#include "ModuleEntryScope.h"
#include "ui/Button.h"
#include "ui/TabLayout.h"

CDownloadedEmptyWnd::CDownloadedEmptyWnd() : CBaseDownloadList("") {
  settingButton = host::FindMainControlAs<CButtonUI>("downloadsetting21", "Button");
  IMainFrame* frame = host::MainFrame();
  if (frame && settingButton) frame->AddNotifier(this, settingButton);
}

CDownloadedEmptyWnd::~CDownloadedEmptyWnd() {
  IMainFrame* frame = host::MainFrame();
  if (frame && settingButton) frame->RemoveNotifier(this, settingButton);
}

std::string CDownloadedEmptyWnd::GetPageUrl() { return BuildPageUrl("download.html", "?page=1"); }
std::string CDownloadedEmptyWnd::GetContainerName() { return names::kContainerDownloadedEmpty; }
std::string CDownloadedEmptyWnd::GetPanelName() { return "DownloadedEmptyPage"; }
std::string CDownloadedEmptyWnd::GetTabPageName() { return names::kPageDownloadedEmpty; }

bool CDownloadedEmptyWnd::IsPageSelected() {
  auto* tabs = host::FindMainControlAs<CTabLayoutUI>(names::kRightTabs, "TabLayout");
  // The current tab is compared by name with this page's own, and a missing tab control means not
  // selected.
  return tabs && tabs->GetCurSelName() == GetTabPageName();
}

void CDownloadedEmptyWnd::Notify(TNotifyUI& msg) {
  ModuleEntryScope entry;
  // The null test matters when the button was not found: a null sender would then equal
  // settingButton.
  if (msg.sType == "click" && msg.pSender && msg.pSender == settingButton) ShowDownloadSettings();
}
