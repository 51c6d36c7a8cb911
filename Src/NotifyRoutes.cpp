#include "NotifyRoutes.h"

#include <algorithm>

#include "HostAccess.h"
#include "ui/Container.h"

CNotifyRoutes::CNotifyRoutes(INotifyUI* page) : page_(page) {}

CNotifyRoutes::~CNotifyRoutes() { RemoveAll(); }

namespace {

bool IsWithin(CControlUI* control, CControlUI* ancestor) {
  for (; control; control = control->GetParent()) {
    if (control == ancestor) return true;
  }
  return false;
}

}  // namespace

void CNotifyRoutes::Add(CControlUI* control, const std::string& type, Handler handler) {
  entries_.push_back(Entry{control, type, std::move(handler)});
  // The frame hands this object every notification from inside a registered
  // control, so one registration per subtree keeps each delivered once.
  const bool covered = std::any_of(registered_.begin(), registered_.end(), [&](CControlUI* root) {
    return IsWithin(control, root);
  });
  if (covered) return;
  IMainFrame* frame = host::MainFrame();
  if (!frame) return;
  std::erase_if(registered_, [&](CControlUI* root) {
    if (!IsWithin(root, control)) return false;
    frame->RemoveNotifier(this, root);
    return true;
  });
  registered_.push_back(control);
  frame->AddNotifier(this, control);
}

void CNotifyRoutes::RemoveAll() {
  entries_.clear();
  std::vector<CControlUI*> registered;
  registered.swap(registered_);
  IMainFrame* frame = host::MainFrame();
  if (!frame) return;
  for (CControlUI* root : registered) frame->RemoveNotifier(this, root);
}

bool CNotifyRoutes::IsRoutedToPage(CControlUI* sender) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return !entry.handler && IsWithin(sender, entry.control);
  });
}

void CNotifyRoutes::Notify(TNotifyUI& msg) {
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
