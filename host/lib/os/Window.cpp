/*
 * Windows are entries of one table, and a handle is looked up again whenever it is used. Messages
 * reach the entry's receiver at once through SendMessage, or later through a task of the UI loop.
 * A timer is an entry in a second map plus one pending loop task, which schedules its successor
 * when it fires. Receivers may destroy windows or change timers while they are being called, so
 * state is settled before such a call and looked up again after it.
 */
#include "os/Window.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "JxLib/Diagnostics.h"
#include "os/UiLoop.h"

namespace {

constexpr UINT kMinTimerElapseMs = 10;
constexpr UINT_PTR kFirstFreshTimerId = 0x10000;

struct WindowEntry {
  IWindowProc* proc = nullptr;
  HWND owner = nullptr;
  std::string class_name;
  RECT rect;
  DWORD style = 0;
  DWORD ex_style = 0;
  bool visible = false;
  bool topmost = false;
  int alpha = 255;
  // Set on entry to DestroyWindow, so that a nested call for the same window returns false instead
  // of sending WM_DESTROY twice.
  bool destroying = false;
};

struct TimerEntry {
  UINT elapse_ms = 0;
  TIMERPROC proc = nullptr;
  std::uint64_t task = 0;
  // Changes whenever the timer is set again, so that a task of a replaced
  // timer that still runs recognises itself as stale.
  std::uint64_t token = 0;
};

// Handles as integers, so that keys order in a defined way.
using TimerKey = std::pair<std::uintptr_t, UINT_PTR>;

struct WindowTable {
  std::map<std::uintptr_t, WindowEntry> windows;
  // Starts at 1 because 0 is the null handle.
  std::uintptr_t next_handle = 1;
  std::map<TimerKey, TimerEntry> timers;
  std::uint64_t next_timer_token = 1;
  HWND active = nullptr;
  HWND focus = nullptr;
  POINT cursor;
  RECT work_area{0, 0, 1920, 1040};
};

WindowTable& Table() {
  static WindowTable table;
  return table;
}

std::uintptr_t Key(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }

// The pointer leads into the table and is valid only until the window is erased; look it up again
// after code that may destroy windows.
WindowEntry* Find(HWND hwnd) {
  if (!hwnd) return nullptr;
  auto found = Table().windows.find(Key(hwnd));
  return found == Table().windows.end() ? nullptr : &found->second;
}

void ScheduleTimer(const TimerKey& key);

void FireTimer(const TimerKey& key, std::uint64_t token) {
  WindowTable& table = Table();
  auto found = table.timers.find(key);
  // A killed timer has no entry, and one that was set again carries a new token; in both cases
  // this task does nothing.
  if (found == table.timers.end() || found->second.token != token) return;
  TIMERPROC proc = found->second.proc;
  // Scheduled before delivery, so that the receiver may kill or replace it.
  ScheduleTimer(key);
  HWND hwnd = reinterpret_cast<HWND>(key.first);
  const UINT_PTR id = key.second;
  os::UiLoop* loop = os::UiLoop::Current();
  if (proc) {
    proc(hwnd, WM_TIMER, id, static_cast<DWORD>(loop ? loop->clock().Now() : 0));
  } else {
    SendMessage(hwnd, WM_TIMER, id, 0);
  }
}

// Queues a single firing. FireTimer calls this again for the next one, so the interval counts from
// the moment of firing and not from the previous due time. The stored task id is replaced each
// time, so that StopTimer cancels the task still pending.
void ScheduleTimer(const TimerKey& key) {
  os::UiLoop* loop = os::UiLoop::Current();
  auto found = Table().timers.find(key);
  if (!loop || found == Table().timers.end()) return;
  const std::uint64_t token = found->second.token;
  found->second.task =
      loop->PostTask([key, token] { FireTimer(key, token); }, found->second.elapse_ms);
}

void StopTimer(std::map<TimerKey, TimerEntry>::iterator timer) {
  if (os::UiLoop* loop = os::UiLoop::Current()) loop->CancelTask(timer->second.task);
  Table().timers.erase(timer);
}

void KillWindowTimers(HWND hwnd) {
  auto& timers = Table().timers;
  // Keys sort by handle first, so the timers of one window lie next to each other, and id 0 comes
  // before the ids that SetTimer stores.
  auto timer = timers.lower_bound(TimerKey(Key(hwnd), 0));
  while (timer != timers.end() && timer->first.first == Key(hwnd)) {
    auto next = std::next(timer);
    StopTimer(timer);
    timer = next;
  }
}

// Takes the lowest free id of this window: with 0x10000 and 0x10001 running it returns 0x10002. An
// id is free again once its timer is killed.
UINT_PTR FreshTimerId(HWND hwnd) {
  UINT_PTR id = kFirstFreshTimerId;
  while (Table().timers.count(TimerKey(Key(hwnd), id))) ++id;
  return id;
}

}  // namespace

HWND CreateWindowHandle(IWindowProc* proc, HWND owner, const std::string& class_name,
                        const RECT& rect, DWORD style, DWORD ex_style) {
  WindowTable& table = Table();
  if (owner && !Find(owner)) {
    JxLib::DiagnosticAssert("owner", "CreateWindowHandle: owner is not a window (" +
                                         class_name + ")");
    owner = nullptr;
  }
  HWND hwnd = reinterpret_cast<HWND>(table.next_handle++);
  WindowEntry& entry = table.windows[Key(hwnd)];
  entry.proc = proc;
  entry.owner = owner;
  entry.class_name = class_name;
  entry.rect = rect;
  entry.style = style;
  entry.ex_style = ex_style;
  entry.visible = (style & WS_VISIBLE) != 0;
  return hwnd;
}

bool IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

bool DestroyWindow(HWND hwnd) {
  WindowEntry* entry = Find(hwnd);
  if (!entry || entry->destroying) return false;
  entry->destroying = true;

  // Collected first, because each DestroyWindow below erases entries from the map being walked.
  std::vector<HWND> owned;
  for (const auto& [key, window] : Table().windows) {
    if (window.owner == hwnd) owned.push_back(reinterpret_cast<HWND>(key));
  }
  for (HWND child : owned) DestroyWindow(child);

  SendMessage(hwnd, WM_DESTROY, 0, 0);

  // The entry may have moved while the owned windows and WM_DESTROY ran.
  entry = Find(hwnd);
  if (!entry) return true;
  // Copied before the erase, which frees the entry.
  IWindowProc* proc = entry->proc;
  WindowTable& table = Table();
  table.windows.erase(Key(hwnd));
  // Comes after the erase: SetTimer now refuses this handle, so no timer can outlive the window,
  // not even one set during WM_DESTROY.
  KillWindowTimers(hwnd);
  if (table.active == hwnd) table.active = nullptr;
  if (table.focus == hwnd) table.focus = nullptr;
  if (proc) proc->OnWindowDestroyed(hwnd);
  return true;
}

std::string GetWindowClassName(HWND hwnd) {
  const WindowEntry* entry = Find(hwnd);
  return entry ? entry->class_name : std::string();
}

HWND GetOwnerWindow(HWND hwnd) {
  const WindowEntry* entry = Find(hwnd);
  return entry ? entry->owner : nullptr;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const WindowEntry* entry = Find(hwnd);
  if (!entry || !entry->proc) return 0;
  // Nothing of `entry` is used after the call, so the receiver may destroy its own window here.
  return entry->proc->WindowProc(hwnd, message, wparam, lparam);
}

bool PostMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  os::UiLoop* loop = os::UiLoop::Current();
  if (!Find(hwnd)) return false;
  if (!loop) {
    JxLib::DiagnosticAssert("loop", "PostMessage: no UI loop; message dropped");
    return false;
  }
  // The task captures the handle, not the entry, so nothing dangles when the window goes before
  // delivery.
  loop->PostTask([hwnd, message, wparam, lparam] { SendMessage(hwnd, message, wparam, lparam); });
  return true;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc) {
  if (hwnd && !Find(hwnd)) return 0;
  if (!hwnd && !proc) {
    JxLib::DiagnosticAssert("proc", "SetTimer: a timer without a window needs a procedure");
    return 0;
  }
  if (!os::UiLoop::Current()) {
    JxLib::DiagnosticAssert("loop", "SetTimer: no UI loop");
    return 0;
  }
  if (id == 0) id = FreshTimerId(hwnd);
  const TimerKey key(Key(hwnd), id);
  WindowTable& table = Table();
  auto running = table.timers.find(key);
  if (running != table.timers.end()) StopTimer(running);
  TimerEntry& timer = table.timers[key];
  timer.elapse_ms = std::max(elapse_ms, kMinTimerElapseMs);
  timer.proc = proc;
  timer.token = table.next_timer_token++;
  // Needs the finished entry, as it reads the token and the interval from the table.
  ScheduleTimer(key);
  return id;
}

bool KillTimer(HWND hwnd, UINT_PTR id) {
  auto timer = Table().timers.find(TimerKey(Key(hwnd), id));
  if (timer == Table().timers.end()) return false;
  StopTimer(timer);
  return true;
}

bool HasTimerForTesting(HWND hwnd, UINT_PTR id) {
  return Table().timers.count(TimerKey(Key(hwnd), id)) != 0;
}

bool GetWindowRect(HWND hwnd, RECT* rect) {
  const WindowEntry* entry = Find(hwnd);
  if (!entry || !rect) return false;
  *rect = entry->rect;
  return true;
}

bool MoveWindow(HWND hwnd, const RECT& rect) {
  WindowEntry* entry = Find(hwnd);
  if (!entry) return false;
  entry->rect = rect;
  return true;
}

bool ShowWindow(HWND hwnd, bool show) {
  WindowEntry* entry = Find(hwnd);
  if (!entry) return false;
  entry->visible = show;
  return true;
}

bool IsWindowVisible(HWND hwnd) {
  const WindowEntry* entry = Find(hwnd);
  return entry && entry->visible;
}

void SetWindowTopmost(HWND hwnd, bool topmost) {
  if (WindowEntry* entry = Find(hwnd)) entry->topmost = topmost;
}

bool IsWindowTopmost(HWND hwnd) {
  const WindowEntry* entry = Find(hwnd);
  return entry && entry->topmost;
}

void SetWindowAlpha(HWND hwnd, int alpha) {
  // 300 is stored as 255 and -5 as 0.
  if (WindowEntry* entry = Find(hwnd)) entry->alpha = std::clamp(alpha, 0, 255);
}

int GetWindowAlpha(HWND hwnd) {
  const WindowEntry* entry = Find(hwnd);
  // An unknown handle gives 0, the same as a window whose alpha was set to 0.
  return entry ? entry->alpha : 0;
}

HWND GetActiveWindow() { return Table().active; }

void SetActiveWindow(HWND hwnd) {
  // Null clears the active window; an unknown handle leaves it as it was.
  if (hwnd && !Find(hwnd)) return;
  Table().active = hwnd;
}

// Returns the previous focus, so null means either that no window had it or that the handle is
// unknown.
HWND SetFocus(HWND hwnd) {
  if (hwnd && !Find(hwnd)) return nullptr;
  return std::exchange(Table().focus, hwnd);
}

namespace {
CursorShape g_cursor_shape = CursorShape::kArrow;
}  // namespace

void SetCursorShape(CursorShape shape) { g_cursor_shape = shape; }

CursorShape GetCursorShape() { return g_cursor_shape; }

POINT GetCursorPos() { return Table().cursor; }

void SetCursorPos(POINT point) { Table().cursor = point; }

RECT GetWorkArea() { return Table().work_area; }

void SetWorkArea(const RECT& rect) { Table().work_area = rect; }

// Handles rise with each creation and the map is ordered by handle, which gives the order of
// creation.
std::vector<HWND> ListWindows() {
  std::vector<HWND> windows;
  for (const auto& [key, entry] : Table().windows) windows.push_back(reinterpret_cast<HWND>(key));
  return windows;
}

int LiveWindowCountForTesting() { return static_cast<int>(Table().windows.size()); }
