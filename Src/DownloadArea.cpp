/*
 * Drives the page behind one option button of the main window. The constructor finds the button
 * and subscribes to it and to the local-music events; the destructor undoes both. A click on the
 * button and a show request for this page's panel both lead to SelectArea, which switches the
 * right-hand tab and announces the page to the download observers.
 */
#include "DownloadArea.h"

#include "HostAccess.h"
#include "ModuleEntryScope.h"
#include "ui/Option.h"
#include "ui/TabLayout.h"

namespace {

constexpr const char* kAreaOption = "btn_DownloadArea";

}  // namespace

CDownloadArea::CDownloadArea() : CBaseDownloadList("") {
  areaOption = host::FindMainControlAs<COptionUI>(kAreaOption, "Option");
  // With no frame or no button nothing is added, and the destructor repeats the test so that it
  // removes just what was added.
  if (IMainFrame* frame = host::MainFrame(); frame && areaOption) {
    frame->AddNotifier(this, areaOption);
  }
  host::Register(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
}

CDownloadArea::~CDownloadArea() {
  host::Unregister(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
  if (IMainFrame* frame = host::MainFrame(); frame && areaOption) {
    frame->RemoveNotifier(this, areaOption);
  }
}

std::string CDownloadArea::GetPageUrl() { return BuildPageUrl("download.html", "?page=2"); }
std::string CDownloadArea::GetContainerName() { return names::kContainerDownloadArea; }
std::string CDownloadArea::GetPanelName() { return names::kPanelDownloadArea; }
std::string CDownloadArea::GetTabPageName() { return names::kPageDownloadArea; }
bool CDownloadArea::IsPageSelected() { return areaOption && areaOption->IsSelected(); }

void CDownloadArea::Notify(TNotifyUI& msg) {
  ModuleEntryScope entry;
  // The sender is tested for null first, since a null sender would otherwise equal a button that
  // was not found.
  if (msg.sType == "click" && msg.pSender && msg.pSender == areaOption) SelectArea();
}

void CDownloadArea::OnShowList(const std::string& name) {
  // Requests for other panels are ignored, so they neither mark the button nor switch the tab.
  if (name != names::kPanelDownloadArea) return;
  if (areaOption) areaOption->Selected(true);
  SelectArea();
}

void CDownloadArea::OnShowLocalList(CSongListBase* list) {
  if (areaOption) areaOption->Selected(false);
}

void CDownloadArea::SelectArea() {
  auto* tabs = host::FindMainControlAs<CTabLayoutUI>(names::kRightTabs, "TabLayout");
  if (!tabs) return;
  tabs->SelectItem(names::kPageDownloadArea);
  const JxLib::Variant page{std::string(names::kContainerDownloadArea)};
  host::Send(names::kObsDownload, names::kMsgPageRefresh, {page});
  host::Send(names::kObsDownload, names::kMsgShowList, {page});
  // Once pageShown is set, selecting the page just refreshes and shows it. Before that the page is
  // also created at once, and its reload is posted with a delay so that it follows the creation.
  if (pageShown) return;
  host::Send(names::kObsDownload, names::kMsgPageCreate, {page});
  host::Post(names::kObsDownload, names::kMsgPageReload, names::kPageReloadDelayMs, {page});
}
