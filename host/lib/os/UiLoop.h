// The single UI loop.
//
// OVERVIEW
// Every event source of the process feeds this one loop on the UI thread:
//  - tasks posted from the UI thread (PostMessage, posted observer messages,
//    delayed page reloads), run in order of their due time, then of posting;
//  - window timers (SetTimer), which are repeating tasks of the handle table;
//  - work from other threads (the front end's input, transfers, the scanner),
//    which arrives through PostTaskFromAnyThread;
//  - modal runs, which stack a nested loop until their window is destroyed.
// Time comes from a Clock: the app's steady clock, or a manual clock that a
// test moves with AdvanceBy.
//
// Task ids are unique in the process, so that an id kept past the end of one
// loop never cancels a task of the next.
//
// MODAL RUNS IN TESTS
// With a manual clock, a nested loop that has nothing ready asks the modal
// idle handler (the test's automation) to act as the user would. When the
// handler has nothing scripted, the loop reports the stuck dialog by its
// class name through the stuck handler and destroys the window, so that a
// test fails instead of hanging. A handler that keeps answering true while
// nothing runs is treated the same way after kMaxIdleActions answers.
//
// With the steady clock a nested loop sleeps until the next due task or
// until work arrives from another thread. Quit ends Run and every modal run.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "WinDefs.h"
#include "os/Clock.h"

namespace os {

class UiLoop {
 public:
  using Task = std::function<void()>;
  // Returns true when it did something for the modal window.
  using ModalIdleHandler = std::function<bool(HWND modal, const std::string& class_name)>;
  using StuckHandler = std::function<void(const std::string& class_name)>;

  // Idle answers in a row, without any task run between them, after which a
  // modal run counts as stuck.
  static constexpr int kMaxIdleActions = 10000;

  explicit UiLoop(std::unique_ptr<Clock> clock);
  UiLoop(const UiLoop&) = delete;
  UiLoop& operator=(const UiLoop&) = delete;
  ~UiLoop();

  // The loop that the process runs; set while a UiLoop exists.
  static UiLoop* Current();

  const Clock& clock() const { return *clock_; }
  ManualClock* manual_clock();

  // Returns an id that CancelTask accepts.
  std::uint64_t PostTask(Task task, std::int64_t delay_ms = 0);
  void CancelTask(std::uint64_t id);
  // Thread-safe; the task runs on the UI thread as soon as possible.
  void PostTaskFromAnyThread(Task task);

  // Runs everything that is due now, including what that work posts for now.
  void RunUntilIdle();
  // Manual clock: moves time forward, running each task at its due time.
  void AdvanceBy(std::chrono::milliseconds delta);
  // Delay until the next pending task, if any.
  std::optional<std::int64_t> NextPendingDelay() const;
  bool HasPendingTasks() const;

  // Nested loop until `hwnd` is no longer a window.
  void RunModal(HWND hwnd, const std::string& class_name);
  int modal_depth() const { return modal_depth_; }

  // App: runs until Quit. With a manual clock it moves time to each next task
  // and returns when nothing is left.
  void Run();
  void Quit();

  void SetModalIdleHandler(ModalIdleHandler handler) { modal_idle_ = std::move(handler); }
  void SetStuckHandler(StuckHandler handler) { stuck_ = std::move(handler); }

 private:
  bool RunOneDueTask();
  void TakeForeignTasks();
  void WaitForWork();
  void ReportStuck(HWND hwnd, const std::string& class_name);

  std::unique_ptr<Clock> clock_;
  std::map<std::pair<std::int64_t, std::uint64_t>, Task> pending_;
  std::map<std::uint64_t, std::int64_t> due_by_id_;
  int modal_depth_ = 0;
  std::atomic<bool> quit_ = false;
  ModalIdleHandler modal_idle_;
  StuckHandler stuck_;

  mutable std::mutex foreign_mutex_;
  std::condition_variable foreign_ready_;
  std::vector<Task> foreign_;
};

}  // namespace os
