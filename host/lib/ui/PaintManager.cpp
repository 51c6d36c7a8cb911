/*
 * Connects one window to its control tree: events go in through DispatchEvent, notifications go
 * out through SendNotify, and repaint requests gather in a list of rectangles that PaintInvalid
 * works off. The focus, hot, captured and option group pointers do not own their controls, so
 * ReapControl must be called for a control being deleted. Handlers may change the tree, the
 * notifiers or even destroy the manager, which is why dispatching works on copies and rechecks
 * them after calls.
 */
#include "ui/PaintManager.h"

#include <algorithm>

#include "os/Window.h"
#include "ui/Canvas.h"
#include "ui/Control.h"
#include "ui/Option.h"

namespace {

// Right and bottom are exclusive: rectangles spanning 0 to 10 and 10 to 20 share an edge but do
// not intersect.
bool Intersects(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

IPaintObserver* g_paint_observer = nullptr;

}  // namespace

void CPaintManagerUI::SetPaintObserver(IPaintObserver* observer) { g_paint_observer = observer; }

CPaintManagerUI::~CPaintManagerUI() {
  *alive_ = false;
  DetachRoot();
}

void CPaintManagerUI::AttachRoot(CControlUI* root) {
  // Attaching the current root again must stop here, because DetachRoot would delete it.
  if (root == root_) return;
  DetachRoot();
  root_ = root;
  if (!root_) return;
  root_->SetParent(nullptr);
  root_->SetManager(this);
  root_->SetPos(RECT{0, 0, client_size_.cx, client_size_.cy});
  Invalidate(RECT{0, 0, client_size_.cx, client_size_.cy});
}

void CPaintManagerUI::DetachRoot() {
  CControlUI* root = root_;
  // Cleared before the delete, so lookups made while the tree is being destroyed find no root.
  root_ = nullptr;
  delete root;
  focus_ = nullptr;
  hot_ = nullptr;
  captured_ = nullptr;
}

CControlUI* CPaintManagerUI::FindControl(const std::string& name) const {
  return root_ && !name.empty() ? root_->FindControl(name) : nullptr;
}

CControlUI* CPaintManagerUI::FindControlAt(POINT point) const {
  return root_ ? root_->FindControlAt(point) : nullptr;
}

void CPaintManagerUI::SetClientSize(SIZE size) {
  client_size_ = size;
  if (root_) root_->SetPos(RECT{0, 0, size.cx, size.cy});
  Invalidate(RECT{0, 0, size.cx, size.cy});
}

void CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
  if (!notifier) return;
  if (std::find(notifiers_.begin(), notifiers_.end(), notifier) != notifiers_.end()) return;
  notifiers_.push_back(notifier);
}

void CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
  notifiers_.erase(std::remove(notifiers_.begin(), notifiers_.end(), notifier), notifiers_.end());
}

void CPaintManagerUI::SendNotify(TNotifyUI& msg) {
  // This copy of the shared flag outlives the manager, so it can still be read after a notifier
  // has destroyed it.
  std::shared_ptr<bool> alive = alive_;
  std::vector<INotifyUI*> snapshot = notifiers_;
  for (INotifyUI* notifier : snapshot) {
    // The snapshot keeps the loop valid while notifiers_ changes; this check skips those removed
    // meanwhile. One added during the dispatch waits for the next message.
    if (std::find(notifiers_.begin(), notifiers_.end(), notifier) == notifiers_.end()) continue;
    notifier->Notify(msg);
    // Nothing of this object may be touched once the flag is false, including notifiers_ in the
    // next round.
    if (!*alive) return;
  }
}

void CPaintManagerUI::SendNotify(CControlUI* sender, const std::string& type, WPARAM wparam,
                                 LPARAM lparam) {
  TNotifyUI msg;
  msg.sType = type;
  msg.pSender = sender;
  msg.wParam = wparam;
  msg.lParam = lparam;
  SendNotify(msg);
}

void CPaintManagerUI::SetLayeredAlpha(int alpha) {
  alpha_ = std::clamp(alpha, 0, 255);
  if (hwnd_) SetWindowAlpha(hwnd_, alpha_);
}

void CPaintManagerUI::SetFocus(CControlUI* control) { focus_ = control; }

// Keeps the list free of rectangles that lie inside another. With 0,0,10,10 pending, adding
// 0,0,50,20 replaces it, and a later 5,5,8,8 is dropped without telling the observer. Rectangles
// that only partly overlap stay separate, and empty ones are ignored.
void CPaintManagerUI::Invalidate(const RECT& rect) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  for (const RECT& known : invalid_) {
    if (Contains(known, rect)) return;
  }
  invalid_.erase(std::remove_if(invalid_.begin(), invalid_.end(),
                                [&](const RECT& known) { return Contains(rect, known); }),
                 invalid_.end());
  invalid_.push_back(rect);
  if (g_paint_observer) g_paint_observer->OnInvalidated(this);
}

void CPaintManagerUI::AddOptionGroup(const std::string& group, COptionUI* option) {
  std::vector<COptionUI*>& members = option_groups_[group];
  if (std::find(members.begin(), members.end(), option) == members.end()) {
    members.push_back(option);
  }
}

void CPaintManagerUI::RemoveOptionGroup(const std::string& group, COptionUI* option) {
  auto it = option_groups_.find(group);
  if (it == option_groups_.end()) return;
  std::vector<COptionUI*>& members = it->second;
  members.erase(std::remove(members.begin(), members.end(), option), members.end());
  // Erasing the entry also ends the vector that members refers to, so this comes last.
  if (members.empty()) option_groups_.erase(it);
}

std::vector<COptionUI*> CPaintManagerUI::GetOptionGroup(const std::string& group) const {
  auto it = option_groups_.find(group);
  return it == option_groups_.end() ? std::vector<COptionUI*>() : it->second;
}

void CPaintManagerUI::DispatchEvent(int type, POINT point, int key) {
  TEventUI event;
  event.Type = type;
  event.ptMouse = point;
  event.chKey = key;
  // While a control is captured it gets pointer events wherever the pointer is. It thus stays the
  // target of moves too, and a drag out of it causes no leave event until after the release.
  CControlUI* target = type == UIEVENT_KEYDOWN ? focus_
                       : captured_               ? captured_
                                                 : FindControlAt(point);
  if (type == UIEVENT_MOUSEMOVE && target != hot_) {
    CControlUI* left = hot_;
    // Updated before the leave handler runs, so that ReapControl can still clear it if the handler
    // deletes the new hot control.
    hot_ = target;
    if (left) {
      // ReapControl clears `dispatch_target_` if the leave handler deletes it.
      dispatch_target_ = target;
      TEventUI leave = event;
      leave.Type = UIEVENT_MOUSELEAVE;
      leave.pSender = left;
      left->DoEvent(leave);
      // Read back because the target may have been deleted; null then ends the dispatch below.
      target = dispatch_target_;
      dispatch_target_ = nullptr;
    }
  }
  if (type == UIEVENT_BUTTONDOWN) captured_ = target;
  // Capture ends before the release is delivered, but target already holds the captured control,
  // which still receives it.
  if (type == UIEVENT_BUTTONUP) captured_ = nullptr;
  if (!target) return;
  event.pSender = target;
  target->DoEvent(event);
}

void CPaintManagerUI::ReapControl(CControlUI* control) {
  if (focus_ == control) focus_ = nullptr;
  if (hot_ == control) hot_ = nullptr;
  if (captured_ == control) captured_ = nullptr;
  if (dispatch_target_ == control) dispatch_target_ = nullptr;
  if (root_ == control) root_ = nullptr;
  // Goes through all groups, since only the pointer is known here and not the group name. Taking
  // the iterator from erase keeps the loop valid when a group empties.
  for (auto it = option_groups_.begin(); it != option_groups_.end();) {
    std::vector<COptionUI*>& members = it->second;
    members.erase(std::remove_if(members.begin(), members.end(),
                                 [&](COptionUI* option) {
                                   return static_cast<CControlUI*>(option) == control;
                                 }),
                  members.end());
    it = members.empty() ? option_groups_.erase(it) : std::next(it);
  }
}

void CPaintManagerUI::Paint(ICanvas& canvas) {
  if (root_) root_->DoPaint(canvas);
}

void CPaintManagerUI::PaintInvalid(ICanvas& canvas) {
  std::vector<RECT> invalid;
  // Taking the list first means an Invalidate during painting lands in a fresh list for the next
  // pass and cannot disturb this loop. Without a root the pending rectangles are simply dropped.
  invalid.swap(invalid_);
  if (!root_) return;
  for (const RECT& rect : invalid) {
    // Points into the local list, so it must be reset before this method returns.
    paint_rect_ = &rect;
    canvas.PushClip(rect);
    root_->DoPaint(canvas);
    canvas.PopClip();
  }
  paint_rect_ = nullptr;
}

bool CPaintManagerUI::NeedsPaint(const RECT& rect) const {
  // With no partial paint under way every control takes part.
  return !paint_rect_ || Intersects(*paint_rect_, rect);
}
