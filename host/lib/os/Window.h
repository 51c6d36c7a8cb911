// The window layer: window handles kept in a handle table, messages, timers,
// rectangles and the cursor. A destroyed or unknown handle is detected and
// ignored, never dereferenced. Handles are small integers that are never
// reused, so a message posted to a destroyed window cannot reach a newer one.
// Everything here runs on the UI thread.
#pragma once

#include <string>
#include <vector>

#include "WinDefs.h"

// The receiver of a window's messages (a CWindowWnd in the toolkit).
class IWindowProc {
 public:
  virtual LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) = 0;
  // After WM_DESTROY, when the handle is already gone.
  virtual void OnWindowDestroyed(HWND hwnd) {}

 protected:
  virtual ~IWindowProc() = default;
};

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// Sends no WM_CREATE: the caller sends it once it holds the handle. An owner
// that is not a window is dropped with a diagnostic.
HWND CreateWindowHandle(IWindowProc* proc, HWND owner, const std::string& class_name,
                        const RECT& rect, DWORD style, DWORD ex_style);
bool IsWindow(HWND hwnd);
// Destroys the owned windows first, then sends WM_DESTROY, removes the handle,
// stops its timers and calls OnWindowDestroyed.
bool DestroyWindow(HWND hwnd);
std::string GetWindowClassName(HWND hwnd);
HWND GetOwnerWindow(HWND hwnd);

// An invalid handle gets 0 and no delivery.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// Queued on the UI loop; dropped on delivery when the window is gone.
bool PostMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// A timer with the same window and id replaces the running one. Without a
// procedure the window gets WM_TIMER with the id; with one, the procedure is
// called with (hwnd, WM_TIMER, id, loop time in ms). A null window needs a
// procedure; id 0 asks for a fresh id. Returns the id, or 0 on failure (no
// loop, no window). Intervals below 10 ms run at 10 ms.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc);
bool KillTimer(HWND hwnd, UINT_PTR id);
bool HasTimerForTesting(HWND hwnd, UINT_PTR id);

bool GetWindowRect(HWND hwnd, RECT* rect);
bool MoveWindow(HWND hwnd, const RECT& rect);
bool ShowWindow(HWND hwnd, bool show);
bool IsWindowVisible(HWND hwnd);
void SetWindowTopmost(HWND hwnd, bool topmost);
bool IsWindowTopmost(HWND hwnd);
void SetWindowAlpha(HWND hwnd, int alpha);
int GetWindowAlpha(HWND hwnd);
HWND GetActiveWindow();
void SetActiveWindow(HWND hwnd);
HWND SetFocus(HWND hwnd);

// The pointer's shape, which the renderer shows.
enum class CursorShape { kArrow, kHand };
void SetCursorShape(CursorShape shape);
CursorShape GetCursorShape();

POINT GetCursorPos();
void SetCursorPos(POINT point);
// The desktop's work area.
RECT GetWorkArea();
void SetWorkArea(const RECT& rect);
// The live windows in the order they were created, for renderers that show
// every window.
std::vector<HWND> ListWindows();
// Number of live windows, for leak checks in tests.
int LiveWindowCountForTesting();
