#include "NotifyRoutes.h"

#include <algorithm>

#include "HostAccess.h"
#include "ModuleEntryScope.h"
#include "ui/Container.h"

CNotifyRoutes::CNotifyRoutes(INotifyUI* page) : page_(page) {}

CNotifyRoutes::~CNotifyRoutes() { RemoveAll(); }

void CNotifyRoutes::Add(CControlUI* control, const std::string& type, Handler handler) {
  const bool routed = std::any_of(entries_.begin(), entries_.end(),
                                  [&](const Entry& entry) { return entry.control == control; });
  entries_.push_back(Entry{control, type, std::move(handler)});
  if (routed) return;
  if (IMainFrame* frame = host::MainFrame()) frame->AddNotifier(this, control);
}

void CNotifyRoutes::RemoveAll() {
  std::vector<Entry> entries;
  entries.swap(entries_);
  IMainFrame* frame = host::MainFrame();
  if (!frame) return;
  for (const Entry& entry : entries) frame->RemoveNotifier(this, entry.control);
}

bool CNotifyRoutes::IsRoutedToPage(CControlUI* sender) const {
  for (CControlUI* control = sender; control; control = control->GetParent()) {
    for (const Entry& entry : entries_) {
      if (entry.control == control && !entry.handler) return true;
    }
  }
  return false;
}

void CNotifyRoutes::Notify(TNotifyUI& msg) {
  // A handler may run a nested loop in which the module ends; the page is
  // then freed only once this entry returns.
  ModuleEntryScope entry;
  // A handler may close the page and this object with it: it runs from a
  // copy, and nothing of this object is touched after it.
  for (const Entry& entry : entries_) {
    if (entry.handler && entry.control == msg.pSender && entry.type == msg.sType) {
      Handler handler = entry.handler;
      handler(msg);
      return;
    }
  }
  if (page_ && IsRoutedToPage(msg.pSender)) page_->Notify(msg);
}
