#include "tasks/DownloadingIcon.h"

#include "channel/HostAccess.h"
#include "ui/Button.h"

CDownloadingIcon& CDownloadingIcon::Instance() {
  static CDownloadingIcon icon;
  icon.EnsureRegistered();
  return icon;
}

void CDownloadingIcon::EnsureRegistered() {
  IMessageManager* manager = AfxGetMessageManager();
  if (!manager || manager->IsRegistered(names::kObsDownload, this)) return;
  manager->RegisterObserver(names::kObsDownload, this, names::kObserverKind);
  registered_ = true;
  badge = nullptr;
}

void CDownloadingIcon::Detach() {
  if (!registered_) return;
  host::Unregister(names::kObsDownload, this);
  registered_ = false;
  badge = nullptr;
}

CDownloadingIcon::~CDownloadingIcon() { Detach(); }

void CDownloadingIcon::OnTaskStateChanged(const std::string& list, int row) {
  if (!badge) badge = host::FindMain<CButtonUI>("downingnum");
}

void CDownloadingIcon::OnDownloadingCountChanged(int running, int waiting) {
  if (!badge) return;
  const int count = running + waiting;
  if (count == 0) {
    badge->SetVisible(false);
    return;
  }
  const int shown = (count >= 1 && count <= 9) ? count : 10;
  badge->SetBkImage("icon_tool_AddToolBtn_" + std::to_string(shown) + ".png");
  badge->SetVisible(true);
}

void CDownloadingIcon::OnAllTasksFinished(int kind, const SongSet& finished,
                                          const SongSet& failed, int elapsed_seconds) {
  if (badge) badge->SetVisible(false);
}
