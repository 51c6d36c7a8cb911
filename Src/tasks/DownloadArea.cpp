#include "tasks/DownloadArea.h"

#include "channel/HostAccess.h"
#include "ui/Option.h"
#include "ui/TabLayout.h"

namespace {

constexpr const char* kAreaOption = "btn_DownloadArea";

}  // namespace

CDownloadArea::CDownloadArea() : CBaseDownloadList("") {
  areaOption = routes.On(host::FindMain<COptionUI>(kAreaOption), "click",
                         [this](TNotifyUI&) { SelectArea(); });
  host::Register(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
}

CDownloadArea::~CDownloadArea() {
  host::Unregister(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
}

std::string CDownloadArea::GetPageUrl() { return BuildPageUrl("download.html", "?page=2"); }
std::string CDownloadArea::GetContainerName() { return names::kContainerDownloadArea; }
std::string CDownloadArea::GetPanelName() { return names::kPanelDownloadArea; }
std::string CDownloadArea::GetTabPageName() { return names::kPageDownloadArea; }
bool CDownloadArea::IsPageSelected() { return areaOption && areaOption->IsSelected(); }

void CDownloadArea::OnShowList(const std::string& name) {
  if (name != names::kPanelDownloadArea) return;
  if (areaOption) areaOption->Selected(true);
  SelectArea();
}

void CDownloadArea::OnShowLocalList(CSongListBase* list) {
  if (areaOption) areaOption->Selected(false);
}

void CDownloadArea::SelectArea() {
  auto* tabs = host::FindMain<CTabLayoutUI>(names::kRightTabs);
  if (!tabs) return;
  tabs->SelectItem(names::kPageDownloadArea);
  const std::string page = names::kContainerDownloadArea;
  download_events::PageRefresh(page);
  download_events::ShowList(page);
  if (pageShown) return;
  download_events::PageCreate(page);
  download_events::PageReload.Post(names::kPageReloadDelayMs, page);
}
