#include "InputRouter.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "ClientLink.h"
#include "ToolkitWindows.h"
#include "os/UiLoop.h"
#include "os/Window.h"
#include "ui/Combo.h"
#include "ui/ComboWnd.h"
#include "ui/Container.h"
#include "ui/Control.h"
#include "ui/Edit.h"
#include "ui/List.h"
#include "ui/ListElement.h"
#include "ui/PaintManager.h"

namespace frontend {

namespace {

// The window named by the message when it exists and is not blocked.
CPaintManagerUI* TargetOf(const nlohmann::json& message, HWND* hwnd) {
  if (!message.contains("win") || !message["win"].is_number_integer()) return nullptr;
  *hwnd = WindowFromId(message["win"].get<int>());
  if (!IsWindow(*hwnd) || BlockedWindows().count(*hwnd)) return nullptr;
  return PaintManagerOf(*hwnd);
}

// No browser sends coordinates or wheel steps beyond this; clamping keeps
// the conversion and the sums with window positions in range.
constexpr double kLargestField = 1 << 20;

int IntField(const nlohmann::json& message, const char* name) {
  auto it = message.find(name);
  if (it == message.end() || !it->is_number()) return 0;
  return static_cast<int>(std::clamp(it->get<double>(), -kLargestField, kLargestField));
}

std::string StringField(const nlohmann::json& message, const char* name) {
  auto it = message.find(name);
  return it != message.end() && it->is_string() ? it->get<std::string>() : std::string();
}

CListUI* ListAround(CControlUI* control) {
  for (; control; control = control->GetParent()) {
    if (auto* list = ui::ControlAs<CListUI>(control)) return list;
  }
  return nullptr;
}

// A press elsewhere closes an open drop-down, as leaving it does on the
// desktop; a press on its own combo is the combo's (it toggles).
void CloseDropDownsOutside(HWND pressed_window, CControlUI* pressed) {
  for (HWND hwnd : ListWindows()) {
    auto* drop_down = dynamic_cast<CComboWnd*>(CWindowWnd::FromHandle(hwnd));
    if (!drop_down || hwnd == pressed_window) continue;
    if (static_cast<CControlUI*>(drop_down->GetOwner()) == pressed) continue;
    drop_down->CloseDropDown();
  }
}

}  // namespace

InputRouter::InputRouter(ClientLink* link) : link_(link) {}

InputRouter::~InputRouter() {
  if (refresh_task_ == 0) return;
  if (os::UiLoop* loop = os::UiLoop::Current()) loop->CancelTask(refresh_task_);
}

void InputRouter::OnMouse(const nlohmann::json& message) {
  static const std::map<std::string, int> kEvents = {{"move", UIEVENT_MOUSEMOVE},
                                                     {"down", UIEVENT_BUTTONDOWN},
                                                     {"up", UIEVENT_BUTTONUP},
                                                     {"dbl", UIEVENT_DBLCLICK},
                                                     {"rdown", UIEVENT_RBUTTONDOWN}};
  HWND hwnd = nullptr;
  CPaintManagerUI* manager = TargetOf(message, &hwnd);
  if (!manager) return;
  const std::string kind = StringField(message, "kind");
  const POINT point{IntField(message, "x"), IntField(message, "y")};
  RECT window{};
  GetWindowRect(hwnd, &window);
  SetCursorPos(POINT{window.left + point.x, window.top + point.y});
  pointer_window_ = hwnd;
  pointer_ = point;
  if (kind == "wheel") {
    Scroll(manager->FindControlAt(point), point, IntField(message, "dy"));
    FollowToolTip();
    return;
  }
  auto event = kEvents.find(kind);
  if (event == kEvents.end()) {
    std::fprintf(stderr, "jxhost: unknown pointer event '%s'\n", kind.c_str());
    return;
  }
  if (event->second == UIEVENT_BUTTONDOWN || event->second == UIEVENT_RBUTTONDOWN) {
    SetActiveWindow(hwnd);
    // A pressed row takes the keyboard, as in the system's lists (Delete
    // deletes the selected tasks); edits take it themselves.
    CControlUI* pressed = manager->FindControlAt(point);
    if (ui::ControlAs<CListElementUI>(pressed)) pressed->SetFocus();
    CloseDropDownsOutside(hwnd, pressed);
  }
  if (event->second == UIEVENT_MOUSEMOVE) SetCursorShape(CursorShape::kArrow);
  manager->DispatchEvent(event->second, point);
  FollowToolTip();
}

void InputRouter::OnKey(const nlohmann::json& message) {
  static const std::map<std::string, int> kKeys = {
      {"Escape", VK_ESCAPE}, {"Delete", VK_DELETE}, {"Enter", VK_RETURN},
      {"ArrowUp", VK_UP},    {"ArrowDown", VK_DOWN}};
  HWND hwnd = nullptr;
  CPaintManagerUI* manager = TargetOf(message, &hwnd);
  if (!manager) return;
  auto key = kKeys.find(StringField(message, "key"));
  if (key == kKeys.end()) return;
  // Escape in a cell's text box drops the edit, as in-place editors do; the
  // text typed so far must not be taken when the editor loses the focus.
  if (key->second == VK_ESCAPE) {
    if (CListUI* list = FindOpenCellEditor(manager)) {
      list->GetItemEditor()->Close();
      list->Invalidate();
      return;
    }
  }
  // The window hears the key first (Escape closes the tips), then the
  // focused control, as the system delivers it.
  ::SendMessage(hwnd, WM_KEYDOWN, static_cast<WPARAM>(key->second), 0);
  if (IsWindow(hwnd)) manager->DispatchEvent(UIEVENT_KEYDOWN, POINT{}, key->second);
  FollowToolTip();
}

void InputRouter::OnText(const nlohmann::json& message) {
  HWND hwnd = nullptr;
  CPaintManagerUI* manager = TargetOf(message, &hwnd);
  if (!manager) return;
  const std::string value = StringField(message, "value");
  if (CListUI* list = FindOpenCellEditor(manager)) {
    list->GetItemEditor()->SetText(value);
    list->Invalidate();
    return;
  }
  CControlUI* focus = manager->GetFocus();
  if (auto* edit = ui::ControlAs<CEditUI>(focus)) {
    if (edit->GetText() != value) edit->TypeText(value);
  }
}

void InputRouter::OnTextDone(const nlohmann::json& message) {
  HWND hwnd = nullptr;
  CPaintManagerUI* manager = TargetOf(message, &hwnd);
  if (!manager) return;
  if (CListUI* list = FindOpenCellEditor(manager)) list->GetItemEditor()->KillFocus();
}

void InputRouter::FollowToolTip() {
  RefreshToolTip();
  os::UiLoop* loop = os::UiLoop::Current();
  if (!loop) return;
  if (refresh_task_ != 0) loop->CancelTask(refresh_task_);
  refresh_task_ = loop->PostTask([this] {
    refresh_task_ = 0;
    RefreshToolTip();
  });
}

void InputRouter::RefreshToolTip() {
  // The event may have closed the window; a blocked one shows no tip.
  CPaintManagerUI* manager = IsWindow(pointer_window_) && !BlockedWindows().count(pointer_window_)
                                 ? PaintManagerOf(pointer_window_)
                                 : nullptr;
  if (!manager) return;
  UpdateToolTip(pointer_window_, manager->FindControlAt(pointer_), pointer_);
}

void InputRouter::UpdateToolTip(HWND hwnd, CControlUI* control, POINT point) {
  std::string text;
  if (CListUI* list = ListAround(control)) {
    const int row = list->HitTestRow(point);
    if (row >= 0) text = list->GetItemToolTip(row, point);
  }
  if (text.empty() && control) text = control->GetToolTip();
  if (text == tool_tip_) return;
  tool_tip_ = text;
  link_->SendToClient(
      {{"t", "tooltip"}, {"win", WindowId(hwnd)}, {"text", text}, {"x", point.x}, {"y", point.y}});
}

void InputRouter::Scroll(CControlUI* control, POINT point, int delta) {
  if (CListUI* list = ListAround(control)) {
    list->SetScrollPos(list->GetScrollPos() + delta);
    return;
  }
  if (!ui::ControlAs<CComboUI>(control)) return;
  TEventUI event;
  event.Type = UIEVENT_SCROLLWHEEL;
  event.pSender = control;
  event.ptMouse = point;
  event.lParam = delta;
  control->DoEvent(event);
}

}  // namespace frontend
