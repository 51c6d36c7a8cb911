/*
 * Ties CWindowWnd objects to window handles through one static map, which Create fills and which
 * OnWindowDestroyed and the destructor erase from. A modal result travels in two steps: WindowProc
 * keeps the wParam of WM_CLOSE in modal_result_, and OnWindowDestroyed copies it to the variable
 * that the running ShowModal has registered as sink. Handlers may destroy the window or the
 * object, so code that runs after a message works from local copies.
 */
#include "ui/WindowWnd.h"

#include <algorithm>
#include <unordered_map>

#include "JxLib/Diagnostics.h"
#include "os/UiLoop.h"

namespace {

std::unordered_map<HWND, CWindowWnd*>& Windows() {
  static std::unordered_map<HWND, CWindowWnd*> windows;
  return windows;
}

// Height goes in the high 16 bits and width in the low 16: 800 by 600 gives 0x02580320.
LPARAM SizeParam(int cx, int cy) {
  return static_cast<LPARAM>((static_cast<DWORD>(cy) << 16) | (static_cast<DWORD>(cx) & 0xFFFF));
}

RECT CenteredIn(const RECT& window, const RECT& area, const RECT& work) {
  int width = RectWidth(window);
  int height = RectHeight(window);
  int left = area.left + (RectWidth(area) - width) / 2;
  int top = area.top + (RectHeight(area) - height) / 2;
  // The max is applied last, so a window larger than the work area keeps its left and top edges
  // visible: width 1200 in a work area from 0 to 1000 gives min(-100, -200) = -200, then 0.
  left = std::max(work.left, std::min(left, work.right - width));
  top = std::max(work.top, std::min(top, work.bottom - height));
  return RECT{left, top, left + width, top + height};
}

}  // namespace

CWindowWnd::~CWindowWnd() {
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  // Tested again because OnWindowDestroyed clears hwnd_ if it ran during DestroyWindow.
  if (hwnd_) Windows().erase(hwnd_);
}

CWindowWnd* CWindowWnd::FromHandle(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  auto it = Windows().find(hwnd);
  return it == Windows().end() ? nullptr : it->second;
}

HWND CWindowWnd::Create(HWND parent, const std::string& name, DWORD style, DWORD ex_style, int x,
                        int y, int cx, int cy) {
  if (hwnd_ && IsWindow(hwnd_)) return hwnd_;
  hwnd_ = CreateWindowHandle(this, parent, GetWindowClassName(), RECT{x, y, x + cx, y + cy},
                             style, ex_style);
  if (!hwnd_) return nullptr;
  // Registered before WM_CREATE is sent, so that FromHandle already finds the object while that
  // message is handled.
  Windows()[hwnd_] = this;
  HWND hwnd = hwnd_;
  ::SendMessage(hwnd, WM_CREATE, 0, 0);
  // WM_CREATE may have destroyed the window again.
  return IsWindow(hwnd) ? hwnd : nullptr;
}

void CWindowWnd::ShowWindow(bool show, bool take_focus) {
  if (!hwnd_) return;
  ::ShowWindow(hwnd_, show);
  if (show && take_focus) SetActiveWindow(hwnd_);
}

UINT CWindowWnd::ShowModal() {
  if (!hwnd_ || !IsWindow(hwnd_)) return 0;
  os::UiLoop* loop = os::UiLoop::Current();
  if (!loop) {
    JxLib::DiagnosticAssert("loop", "CWindowWnd::ShowModal " + GetWindowClassName());
    return 0;
  }
  ShowWindow(true);
  UINT result = 0;
  // If the loop ends while the window still exists, the old sink is put back; otherwise a later
  // destruction would write through a pointer to this call's dead local.
  UINT* previous_sink = modal_result_sink_;
  modal_result_sink_ = &result;
  HWND hwnd = hwnd_;
  loop->RunModal(hwnd, GetWindowClassName());
  // `this` may be gone; only a window that still exists owns the sink.
  if (CWindowWnd* window = FromHandle(hwnd); window == this) modal_result_sink_ = previous_sink;
  return result;
}

void CWindowWnd::Close(UINT ret) {
  if (hwnd_) ::PostMessage(hwnd_, WM_CLOSE, ret, 0);
}

void CWindowWnd::CenterWindow() {
  if (!hwnd_) return;
  RECT window{};
  GetWindowRect(hwnd_, &window);
  RECT work = GetWorkArea();
  HWND owner = GetOwnerWindow(hwnd_);
  RECT area = work;
  if (owner && IsWindow(owner)) GetWindowRect(owner, &area);
  MoveWindow(hwnd_, CenteredIn(window, area, work));
}

void CWindowWnd::CenterOnScreen() {
  if (!hwnd_) return;
  RECT window{};
  GetWindowRect(hwnd_, &window);
  RECT work = GetWorkArea();
  MoveWindow(hwnd_, CenteredIn(window, work, work));
}

LRESULT CWindowWnd::SendMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return ::SendMessage(hwnd_, message, wparam, lparam);
}

void CWindowWnd::PostMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  ::PostMessage(hwnd_, message, wparam, lparam);
}

void CWindowWnd::ResizeClient(int cx, int cy) {
  if (!hwnd_) return;
  RECT window{};
  GetWindowRect(hwnd_, &window);
  MoveWindow(hwnd_, RECT{window.left, window.top, window.left + cx, window.top + cy});
  ::SendMessage(hwnd_, WM_SIZE, 0, SizeParam(cx, cy));
}

LRESULT CWindowWnd::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  // As the system's default: closing destroys the window.
  if (message == WM_CLOSE) DestroyWindow(hwnd_);
  return 0;
}

LRESULT CWindowWnd::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Stored before HandleMessage, which may destroy the window and so have OnWindowDestroyed read
  // the value.
  if (message == WM_CLOSE) modal_result_ = static_cast<UINT>(wparam);
  return HandleMessage(message, wparam, lparam);
}

void CWindowWnd::OnWindowDestroyed(HWND hwnd) {
  Windows().erase(hwnd);
  if (hwnd_ == hwnd) hwnd_ = nullptr;
  if (modal_result_sink_) {
    *modal_result_sink_ = modal_result_;
    modal_result_sink_ = nullptr;
  }
  // Comes last because an override may delete the object; no member may be touched after it.
  OnFinalMessage(hwnd);
}
