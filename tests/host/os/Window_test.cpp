/*
 * Checks the window layer: handles, ownership, messages and timers. Windows report to journal
 * procedures that share one list, and the loop with its manual clock delivers posted messages and
 * timer ticks. A test creates windows, acts on them or advances time, and compares the journal.
 * Each test must destroy the windows it created, since the fixture counts live ones at the end.
 */
#include "os/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "os/UiLoop.h"

namespace {

using std::chrono::milliseconds;

// Writes what reaches each window into one shared journal, so that tests see
// the order across windows.
class JournalProc : public IWindowProc {
 public:
  JournalProc(std::string name, std::vector<std::string>* journal)
      : name_(std::move(name)), journal_(journal) {}

  LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_DESTROY) {
      // The handle must still be valid during WM_DESTROY and invalid in OnWindowDestroyed. A
      // breach adds a suffix to the entry, so every comparison with the journal checks this as
      // well.
      journal_->push_back(name_ + " WM_DESTROY" + (IsWindow(hwnd) ? "" : " (gone)"));
    } else if (message == WM_TIMER) {
      journal_->push_back(name_ + " timer " + std::to_string(wparam));
      if (kill_on_timer_) KillTimer(hwnd, wparam);
    } else {
      journal_->push_back(name_ + " message " + std::to_string(message));
    }
    // A nonzero answer can be told from the 0 that SendMessage gives for a dead window.
    return 42;
  }
  void OnWindowDestroyed(HWND hwnd) override {
    journal_->push_back(name_ + " destroyed" + (IsWindow(hwnd) ? " (still a window)" : ""));
  }

  void KillTimerOnTimer() { kill_on_timer_ = true; }

 private:
  std::string name_;
  std::vector<std::string>* journal_;
  bool kill_on_timer_ = false;
};

class WindowTest : public testing::Test {
 protected:
  HWND Create(const std::string& name, HWND owner = nullptr) {
    // The window is given a raw pointer to its procedure. Holding the procedures by unique_ptr
    // keeps their addresses fixed when the vector grows.
    procs_.push_back(std::make_unique<JournalProc>(name, &journal_));
    return CreateWindowHandle(procs_.back().get(), owner, "Test" + name, RECT{0, 0, 10, 10}, 0,
                              0);
  }
  // The index follows the order of the Create calls, so 0 is the first window of the test.
  JournalProc& ProcOf(size_t index) { return *procs_[index]; }

  void TearDown() override { EXPECT_EQ(LiveWindowCountForTesting(), 0) << "window leaked"; }

  os::UiLoop loop_{std::make_unique<os::ManualClock>()};
  std::vector<std::string> journal_;
  std::vector<std::unique_ptr<JournalProc>> procs_;
};

using Journal = std::vector<std::string>;

TEST_F(WindowTest, StaleHandleIsIgnoredAndNeverReused) {
  HWND window = Create("A");
  SetActiveWindow(window);
  SetFocus(window);
  ASSERT_TRUE(PostMessage(window, WM_USER, 0, 0));
  ASSERT_TRUE(DestroyWindow(window));
  // Drops the entries made by the destruction, so that anything found later came through the stale
  // handle.
  journal_.clear();

  loop_.RunUntilIdle();
  EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessage(window, WM_USER, 0, 0));
  EXPECT_EQ(SetTimer(window, 1, 100, nullptr), 0u);
  RECT rect;
  EXPECT_FALSE(GetWindowRect(window, &rect));
  EXPECT_FALSE(DestroyWindow(window));
  EXPECT_TRUE(journal_.empty()) << "the message posted before destruction is dropped";
  EXPECT_EQ(GetActiveWindow(), nullptr);
  // SetFocus returns the window that had the focus before, so null shows that destruction cleared
  // it.
  EXPECT_EQ(SetFocus(nullptr), nullptr);
  EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(std::uintptr_t{0x7fffffff})));

  HWND next = Create("B");
  EXPECT_NE(next, window);
  DestroyWindow(next);
}

// Destruction goes depth first: each owned window finishes both of its steps before its owner gets
// WM_DESTROY. Unrelated windows stay alive.
TEST_F(WindowTest, DestroyingAnOwnerDestroysOwnedWindowsFirst) {
  HWND owner = Create("owner");
  HWND owned = Create("owned", owner);
  HWND nested = Create("nested", owned);
  HWND other = Create("other");
  SetTimer(owned, 5, 100, nullptr);

  DestroyWindow(owner);

  EXPECT_EQ(journal_, (Journal{"nested WM_DESTROY", "nested destroyed", "owned WM_DESTROY",
                               "owned destroyed", "owner WM_DESTROY", "owner destroyed"}));
  EXPECT_FALSE(IsWindow(nested));
  EXPECT_FALSE(HasTimerForTesting(owned, 5));
  EXPECT_TRUE(IsWindow(other));
  DestroyWindow(other);
}

TEST_F(WindowTest, TimersRepeatAndSettingTheSameIdReplaces) {
  HWND window = Create("A");
  EXPECT_EQ(SetTimer(window, 7, 100, nullptr), 7u);
  loop_.AdvanceBy(milliseconds(250));
  // With a period of 100, the ticks within 250 ms come at 100 and 200.
  EXPECT_EQ(journal_, (Journal{"A timer 7", "A timer 7"}));

  journal_.clear();
  EXPECT_EQ(SetTimer(window, 7, 100, nullptr), 7u) << "restarts at t=250";
  loop_.AdvanceBy(milliseconds(60));
  EXPECT_TRUE(journal_.empty()) << "the replaced timer would have fired at 300";
  // The clock stands at 310 before this step and at 350 after it, which is exactly 100 ms after
  // the restart.
  loop_.AdvanceBy(milliseconds(40));
  EXPECT_EQ(journal_, (Journal{"A timer 7"}));

  EXPECT_TRUE(KillTimer(window, 7));
  // The second call finds no timer with this id and says so.
  EXPECT_FALSE(KillTimer(window, 7));
  loop_.AdvanceBy(milliseconds(1000));
  EXPECT_EQ(journal_.size(), 1u);
  DestroyWindow(window);
}

// The handler removes the timer while its tick is being delivered, and the repeat must not be
// scheduled again after that: one tick in 500 ms instead of five.
TEST_F(WindowTest, TimerKilledByItsOwnHandlerStops) {
  HWND window = Create("A");
  ProcOf(0).KillTimerOnTimer();
  SetTimer(window, 3, 100, nullptr);
  loop_.AdvanceBy(milliseconds(500));
  EXPECT_EQ(journal_, (Journal{"A timer 3"}));
  DestroyWindow(window);
}

TEST_F(WindowTest, DestroyedWindowsTimersStop) {
  HWND window = Create("A");
  SetTimer(window, 1, 100, nullptr);
  DestroyWindow(window);
  journal_.clear();
  loop_.AdvanceBy(milliseconds(500));
  EXPECT_TRUE(journal_.empty());
  // The timer's task has to leave the loop as well, not merely find its window gone when it comes
  // due.
  EXPECT_FALSE(loop_.HasPendingTasks());
}

struct TimerCall {
  HWND hwnd;
  UINT message;
  UINT_PTR id;
  DWORD time;
};
// A timer procedure is a plain function without a user pointer, so it finds the list of the
// running test through this global.
std::vector<TimerCall>* g_timer_calls = nullptr;
void RecordTimer(HWND hwnd, UINT message, UINT_PTR id, DWORD time) {
  g_timer_calls->push_back(TimerCall{hwnd, message, id, time});
}

TEST_F(WindowTest, TimerProceduresAndWindowlessTimers) {
  std::vector<TimerCall> calls;
  g_timer_calls = &calls;
  HWND window = Create("A");
  SetTimer(window, 9, 100, RecordTimer);
  const UINT_PTR first = SetTimer(nullptr, 0, 30, RecordTimer);
  const UINT_PTR second = SetTimer(nullptr, 0, 30, RecordTimer);
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, 0u);
  EXPECT_NE(first, second) << "each windowless timer gets its own id";
  EXPECT_EQ(SetTimer(nullptr, 0, 30, nullptr), 0u) << "nothing could receive it";
  KillTimer(nullptr, second);

  loop_.AdvanceBy(milliseconds(100));

  // The windowless timer fires at 30, 60 and 90 and the window's timer at 100, which makes four
  // calls. The killed second timer adds none.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[2].hwnd, nullptr);
  EXPECT_EQ(calls[2].id, first);
  EXPECT_EQ(calls[2].time, 90u);
  EXPECT_EQ(calls[3].hwnd, window);
  EXPECT_EQ(calls[3].message, WM_TIMER);
  EXPECT_EQ(calls[3].id, 9u);
  EXPECT_EQ(calls[3].time, 100u);
  EXPECT_TRUE(journal_.empty()) << "a procedure replaces WM_TIMER";

  // This timer belongs to no window, so destroying the window would not stop it.
  KillTimer(nullptr, first);
  DestroyWindow(window);
  g_timer_calls = nullptr;
}

}  // namespace
