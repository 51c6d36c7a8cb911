#include "common/NotifyRoutes.h"

#include <algorithm>

#include "channel/HostAccess.h"
#include "channel/ModuleEntryScope.h"
#include "ui/Container.h"

CNotifyRoutes::~CNotifyRoutes() { RemoveAll(); }

namespace {

bool IsWithin(CControlUI* control, CControlUI* ancestor) {
  for (; control; control = control->GetParent()) {
    if (control == ancestor) return true;
  }
  return false;
}

}  // namespace

void CNotifyRoutes::Register(CControlUI* control) {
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
  handlers_.Clear();
  std::vector<CControlUI*> registered;
  registered.swap(registered_);
  IMainFrame* frame = host::MainFrame();
  if (!frame) return;
  for (CControlUI* root : registered) frame->RemoveNotifier(this, root);
}

void CNotifyRoutes::Notify(TNotifyUI& msg) {
  // A handler may close the page and this object with it: nothing of this
  // object is touched after one ran.
  handlers_.Dispatch(msg);
}
