/*
 * Turns toolkit repaints into messages for the tab. An invalidation posts at most one pending
 * Flush, and Sweep runs the same Flush on a timer. Flush sends the layout first if its text
 * changed, then gives each window in it to PaintWindow, which holds back while a frame is
 * unacknowledged. An ack schedules the next Flush, so changes made during the wait go out
 * together. The state in windows_ lasts only while its window stays in the layout.
 */
#include "FramePublisher.h"

#include <set>

#include "ClientLink.h"
#include "StreamCanvas.h"
#include "ToolkitWindows.h"
#include "jxlib/JsonText.h"
#include "os/UiLoop.h"
#include "os/Window.h"
#include "ui/BallonWnd.h"
#include "ui/Control.h"
#include "ui/Edit.h"
#include "ui/FontRegistry.h"
#include "ui/List.h"

namespace frontend {

namespace {

nlohmann::json Box(const RECT& rect) {
  return {{"x", rect.left}, {"y", rect.top}, {"w", RectWidth(rect)}, {"h", RectHeight(rect)}};
}

nlohmann::json TextBox(const char* kind, const RECT& rect, const std::string& text,
                       const std::string& font, const std::string& name) {
  nlohmann::json box = Box(rect);
  box["kind"] = kind;
  box["text"] = text;
  box["size"] = ui::FontRegistry::Get().Find(font).size_px;
  box["name"] = name;
  return box;
}

// Picks the one text box that the tab lays over a window, or JSON null for none. An open cell
// editor wins over the focused edit. Its box takes the sides from the column and the top and
// bottom from the row: a column from 40 to 160 in a row from 50 to 70 gives x 40, y 50, w 120, h
// 20.
nlohmann::json InputOverlay(CPaintManagerUI* manager) {
  if (CListUI* list = FindOpenCellEditor(manager)) {
    CListItemEditorUI* editor = list->GetItemEditor();
    const TListInfoUI* info = list->GetListInfo();
    const int column = editor->GetColumn();
    if (info && column >= 0 && column < info->nColumns) {
      const RECT row = list->GetItemRect(editor->GetRow());
      const RECT cell{info->rcColumn[column].left, row.top, info->rcColumn[column].right,
                      row.bottom};
      return TextBox("cell", cell, editor->GetText(), list->GetFont(), list->GetName());
    }
  }
  CControlUI* focus = manager->GetFocus();
  if (ui::ControlAs<CEditUI>(focus) && focus->IsVisible()) {
    return TextBox("edit", focus->GetPos(), focus->GetText(), focus->GetFont(), focus->GetName());
  }
  return nullptr;
}

}  // namespace

FramePublisher::FramePublisher(os::UiLoop* loop, ClientLink* link) : loop_(loop), link_(link) {}

FramePublisher::~FramePublisher() { Stop(); }

void FramePublisher::Start() {
  // A second sweep chain would overwrite sweep_task_, and Stop could then cancel only one of the
  // two.
  if (started_) return;
  started_ = true;
  CPaintManagerUI::SetPaintObserver(this);
  Sweep();
}

void FramePublisher::Stop() {
  if (!started_) return;
  started_ = false;
  CPaintManagerUI::SetPaintObserver(nullptr);
  loop_->CancelTask(sweep_task_);
}

void FramePublisher::ResendAll() {
  // An empty string equals no JSON text, so the next Flush sends the layout even if nothing in it
  // changed; clearing last_ops does the same for the frames.
  last_layout_.clear();
  for (auto& [hwnd, state] : windows_) {
    state.awaiting_ack = false;
    state.force = true;
    state.last_ops.clear();
  }
  ScheduleFlush();
}

void FramePublisher::OnAck(int window, int sequence) {
  auto it = windows_.find(WindowFromId(window));
  // An ack for an older frame, say 4 when 5 is out, must not lift the wait for the newer one.
  if (it == windows_.end() || it->second.sequence != sequence) return;
  it->second.awaiting_ack = false;
  ScheduleFlush();
}

void FramePublisher::OnInvalidated(CPaintManagerUI* manager) { ScheduleFlush(); }

void FramePublisher::ScheduleFlush() {
  if (flush_scheduled_ || !started_) return;
  flush_scheduled_ = true;
  loop_->PostTask([this] {
    // Cleared before the flush, so that an invalidation raised while painting can post another
    // one.
    flush_scheduled_ = false;
    Flush();
  });
}

void FramePublisher::Sweep() {
  Flush();
  sweep_task_ = loop_->PostTask([this] { Sweep(); }, kSweepMs);
}

nlohmann::json FramePublisher::ComputeLayout() const {
  const std::set<HWND> blocked = BlockedWindows();
  const std::set<HWND> dimmed = BlockedWindows(MenusBlock::kNo);
  nlohmann::json windows = nlohmann::json::array();
  for (HWND hwnd : ListWindows()) {
    CPaintManagerUI* manager = PaintManagerOf(hwnd);
    if (!manager || !IsWindowVisible(hwnd)) continue;
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    const SIZE client = manager->GetClientSize();
    nlohmann::json window = {{"id", WindowId(hwnd)},
                             {"cls", GetWindowClassName(hwnd)},
                             {"x", rect.left},
                             {"y", rect.top},
                             {"w", client.cx},
                             {"h", client.cy},
                             {"alpha", manager->IsLayered() ? manager->GetLayeredAlpha() : 255},
                             {"topmost", IsWindowTopmost(hwnd)},
                             {"blocked", blocked.count(hwnd) != 0},
                             {"dimmed", dimmed.count(hwnd) != 0},
                             {"active", GetActiveWindow() == hwnd},
                             {"input", InputOverlay(manager)}};
    windows.push_back(std::move(window));
  }
  CBallonWnd* balloon = CBallonWnd::GetBallon();
  nlohmann::json balloon_state = nullptr;
  if (balloon->IsShown()) {
    balloon_state = {{"title", balloon->GetTitle()},
                     {"body", balloon->GetBody()},
                     {"x", balloon->GetAnchor().x},
                     {"y", balloon->GetAnchor().y},
                     {"arrow", balloon->GetArrow()}};
  }
  return {{"t", "layout"},
          {"windows", windows},
          {"balloon", balloon_state},
          {"cursor", GetCursorShape() == CursorShape::kHand ? "pointer" : "default"}};
}

void FramePublisher::Flush() {
  // Without a tab nothing is painted or cleared, so invalid areas stay marked until one connects.
  if (!link_->HasClient()) return;
  const nlohmann::json layout = ComputeLayout();
  std::string text = DumpJson(layout);
  if (text != last_layout_) {
    link_->SendToClient(layout);
    last_layout_ = std::move(text);
  }
  std::set<HWND> alive;
  for (const nlohmann::json& window : layout["windows"]) {
    HWND hwnd = WindowFromId(window["id"].get<int>());
    alive.insert(hwnd);
    PaintWindow(hwnd, PaintManagerOf(hwnd), windows_[hwnd]);
  }
  // Hidden windows drop out too; one shown again gets a fresh state, whose force flag makes it
  // paint even with nothing invalid.
  std::erase_if(windows_, [&](const auto& entry) { return !alive.count(entry.first); });
}

void FramePublisher::PaintWindow(HWND hwnd, CPaintManagerUI* manager, WindowState& state) {
  // While a frame is out the invalid areas are left alone; the flush after its ack paints them all
  // as one frame.
  if (!manager || state.awaiting_ack) return;
  if (!state.force && manager->InvalidRects().empty()) return;
  StreamCanvas canvas;
  manager->Paint(canvas);
  manager->ClearInvalid();
  state.force = false;
  std::string ops = DumpJson(canvas.ops());
  // The sequence stays and no ack is awaited here: no frame went out, so none would come and the
  // window would stop updating.
  if (ops == state.last_ops) return;
  const SIZE client = manager->GetClientSize();
  ++state.sequence;
  state.awaiting_ack = true;
  link_->SendToClient({{"t", "frame"},
                       {"win", WindowId(hwnd)},
                       {"seq", state.sequence},
                       {"w", client.cx},
                       {"h", client.cy},
                       {"ops", canvas.ops()}});
  state.last_ops = std::move(ops);
}

}  // namespace frontend
