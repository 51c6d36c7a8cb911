/*
 * Runs the main window: it loads the skin, keeps the registered channels, and forwards control
 * notifications. Notify compares the sender and its ancestors with the control of each route and
 * calls the notifiers that match. While a dispatch runs, removed routes are only marked, and the
 * outermost dispatch erases them. Channels, notifiers and callbacks are held as raw pointers and
 * are not deleted here.
 */
#include "frame/MainFrame.h"

#include <algorithm>

#include "IChannel.h"
#include "JxLib/Diagnostics.h"
#include "jxlib/StringUtil.h"
#include "ui/Container.h"
#include "ui/Control.h"
#include "ui/DialogBuilder.h"

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() {
  // Done before the window is destroyed, so that notifications sent on the way down no longer
  // arrive here.
  paint_manager_.RemoveNotifier(this);
  if (GetHWND()) DestroyWindow(GetHWND());
}

bool CMainFrame::Create(const std::string& skin_path, const RECT& rect) {
  CWindowWnd::Create(nullptr, "Jx音乐", WS_VISIBLE, 0, rect.left, rect.top, RectWidth(rect),
                     RectHeight(rect));
  // Needs the window handle, so the window is created first; the builder in turn works with the
  // initialised paint manager.
  paint_manager_.Init(GetHWND());
  CDialogBuilder builder;
  CControlUI* root = builder.CreateFromFile(skin_path, &paint_manager_);
  if (!root) {
    JxLib::DiagnosticAssert("skin", "CMainFrame::Create " + skin_path);
    // The window stays open after a failed skin, until the destructor destroys it.
    return false;
  }
  paint_manager_.AttachRoot(root);
  paint_manager_.SetClientSize(SIZE{RectWidth(rect), RectHeight(rect)});
  paint_manager_.AddNotifier(this);
  return true;
}

IChannel* CMainFrame::FindChannel(int id) const {
  for (IChannel* channel : channels_) {
    if (channel->GetChannelId() == id) return channel;
  }
  return nullptr;
}

// Must run before the channel is destroyed, because FindChannel calls into each stored pointer.
// The current channel id is left as it is.
void CMainFrame::RemoveChannel(IChannel* channel) {
  std::erase(channels_, channel);
}

void CMainFrame::AddChannel(IChannel* channel) {
  // Keeping null out lets FindChannel call each entry without a test.
  if (!channel || std::find(channels_.begin(), channels_.end(), channel) != channels_.end())
    return;
  channels_.push_back(channel);
}

void CMainFrame::AddNotifier(INotifyUI* notifier, CControlUI* control) {
  if (!notifier || !control) return;
  for (const Route& route : routes_) {
    // A route marked as removed does not count, so a notifier removed and added again during a
    // dispatch gets a new route.
    if (!route.removed && route.notifier == notifier && route.control == control) return;
  }
  routes_.push_back(Route{notifier, control, false});
}

void CMainFrame::RemoveNotifier(INotifyUI* notifier, CControlUI* control) {
  for (Route& route : routes_) {
    if (route.notifier == notifier && route.control == control) route.removed = true;
  }
  // Erasing during a dispatch would shift routes under the index that Notify is using, and one
  // could be skipped.
  if (dispatch_depth_ == 0) std::erase_if(routes_, [](const Route& r) { return r.removed; });
}

CControlUI* CMainFrame::FindMainControl(const std::string& name) {
  return paint_manager_.FindControl(name);
}

void CMainFrame::AddDialogBuilderCallback(IDialogBuilderCallback* callback) {
  if (callback) callbacks_.push_back(callback);
}

void CMainFrame::ShowChannel(int channel_id, const std::string& page) {
  calls_.push_back(StringFormat("ShowChannel(%d,%s)", channel_id, page.c_str()));
  if (channel_id == cur_channel_) return;
  IChannel* previous = FindChannel(cur_channel_);
  // Set before the callbacks run, so that a channel asking GetCurChannel gets the new id and a
  // nested call for the same id returns early. The id is kept even when no channel has it.
  cur_channel_ = channel_id;
  if (previous) previous->Deactivate();
  // Looked up only after Deactivate returned, so channels added or removed by it are taken into
  // account.
  if (IChannel* next = FindChannel(channel_id)) next->Activate();
}

void CMainFrame::ShowMainFrame(int a, int b) {
  calls_.push_back(StringFormat("ShowMainFrame(%d,%d)", a, b));
  if (window_mode_ == kWindowMinimized || window_mode_ == kWindowMini ||
      window_mode_ == kWindowTray)
    window_mode_ = kWindowNormal;
  ::ShowWindow(GetHWND(), true);
}

HWND CMainFrame::GetDialogParentWnd() {
  return dialog_parent_ ? dialog_parent_ : GetHWND();
}

void CMainFrame::SetModalFlag(bool modal) {
  calls_.push_back(StringFormat("SetModalFlag(%d)", modal ? 1 : 0));
  modal_flag_ = modal;
}

void CMainFrame::ShowSettingsPage(int page, int a, int b) {
  calls_.push_back(StringFormat("ShowSettingsPage(%d,%d,%d)", page, a, b));
}

bool CMainFrame::IsInside(const CControlUI* sender, const CControlUI* control) {
  // Starts at the sender itself, so a route on a button matches the button's own notifications,
  // and a route on its panel matches them as well.
  for (const CControlUI* c = sender; c; c = c->GetParent()) {
    if (c == control) return true;
  }
  return false;
}

void CMainFrame::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return;
  // A notifier may cause another notification: the depth is then 2, and the inner call ends at 1
  // without erasing.
  ++dispatch_depth_;
  // Routes added during dispatch wait for the next notification.
  const size_t count = routes_.size();
  for (size_t i = 0; i < count && i < routes_.size(); ++i) {
    // A copy, because a notifier that adds a route may make the vector reallocate and leave a
    // reference dangling.
    Route route = routes_[i];
    if (route.removed || !IsInside(msg.pSender, route.control)) continue;
    route.notifier->Notify(msg);
  }
  --dispatch_depth_;
  if (dispatch_depth_ == 0) std::erase_if(routes_, [](const Route& r) { return r.removed; });
}

LRESULT CMainFrame::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SIZE) {
    // Width comes whole in wparam and height in lparam, unlike Win32, which packs both into
    // lparam.
    paint_manager_.SetClientSize(SIZE{static_cast<int>(wparam), static_cast<int>(lparam)});
    return 0;
  }
  return CWindowWnd::HandleMessage(message, wparam, lparam);
}
