/*
 * Runs tasks one at a time from a map ordered by due time and sequence number. Work from other
 * threads waits in a list under a mutex and is moved into that map before the next task is picked.
 * Run, RunModal, RunUntilIdle and AdvanceBy share RunOneDueTask, so a task may start a nested loop
 * that goes on with the same queue. They differ in what they do when nothing is due: sleep, move a
 * manual clock, ask the modal handler or return.
 */
#include "os/UiLoop.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "JxLib/Diagnostics.h"
#include "os/Window.h"

namespace os {

namespace {

std::atomic<UiLoop*> g_current{nullptr};
std::atomic<std::uint64_t> g_next_sequence{1};

}  // namespace

UiLoop::UiLoop(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
  if (!clock_) clock_ = std::make_unique<SteadyClock>();
  UiLoop* expected = nullptr;
  if (!g_current.compare_exchange_strong(expected, this)) {
    JxLib::DiagnosticAssert("one loop", "UiLoop: a second loop replaces the live one");
    g_current = this;
  }
}

UiLoop::~UiLoop() {
  UiLoop* expected = this;
  // Clears the pointer only while it still names this loop, since a later loop may have replaced
  // it.
  g_current.compare_exchange_strong(expected, nullptr);
}

UiLoop* UiLoop::Current() { return g_current.load(); }

ManualClock* UiLoop::manual_clock() { return dynamic_cast<ManualClock*>(clock_.get()); }

std::uint64_t UiLoop::PostTask(Task task, std::int64_t delay_ms) {
  const std::int64_t due = clock_->Now() + std::max<std::int64_t>(delay_ms, 0);
  const std::uint64_t sequence = g_next_sequence++;
  // With the clock at 100, two tasks with delay 5 and sequences 1 and 2 get the keys (105, 1) and
  // (105, 2), so equal due times keep their posting order.
  pending_.emplace(std::make_pair(due, sequence), std::move(task));
  due_by_id_.emplace(sequence, due);
  return sequence;
}

// `due_by_id_` supplies the due time that the key in `pending_` needs, so both maps must change
// together. An id whose task has already started is ignored.
void UiLoop::CancelTask(std::uint64_t id) {
  auto found = due_by_id_.find(id);
  if (found == due_by_id_.end()) return;
  pending_.erase(std::make_pair(found->second, id));
  due_by_id_.erase(found);
}

void UiLoop::PostTaskFromAnyThread(Task task) {
  {
    std::lock_guard<std::mutex> lock(foreign_mutex_);
    foreign_.push_back(std::move(task));
  }
  foreign_ready_.notify_all();
}

void UiLoop::TakeForeignTasks() {
  std::vector<Task> arrived;
  {
    std::lock_guard<std::mutex> lock(foreign_mutex_);
    arrived.swap(foreign_);
  }
  for (Task& task : arrived) PostTask(std::move(task));
}

bool UiLoop::RunOneDueTask() {
  TakeForeignTasks();
  if (pending_.empty()) return false;
  auto first = pending_.begin();
  if (first->first.first > clock_->Now()) return false;
  // Moved out and removed from both maps before it runs, because the task may post, cancel or
  // start a nested loop.
  Task task = std::move(first->second);
  due_by_id_.erase(first->first.second);
  pending_.erase(first);
  if (task) task();
  return true;
}

void UiLoop::RunUntilIdle() {
  while (RunOneDueTask()) {
  }
}

void UiLoop::AdvanceBy(std::chrono::milliseconds delta) {
  ManualClock* manual = manual_clock();
  if (!manual) {
    JxLib::DiagnosticAssert("manual clock", "UiLoop::AdvanceBy needs a manual clock");
    return;
  }
  const TimeMs target = manual->Now() + delta.count();
  for (;;) {
    RunUntilIdle();
    if (pending_.empty()) break;
    const TimeMs next_due = pending_.begin()->first.first;
    // Going from 0 to a target of 100, tasks due at 30 and 100 run at their own times, while one
    // due at 101 stays pending.
    if (next_due > target) break;
    // A nested run may already have moved time past the next task.
    if (next_due > manual->Now()) manual->Advance(next_due - manual->Now());
  }
  if (target > manual->Now()) manual->Advance(target - manual->Now());
  RunUntilIdle();
}

std::optional<std::int64_t> UiLoop::NextPendingDelay() const {
  {
    std::lock_guard<std::mutex> lock(foreign_mutex_);
    if (!foreign_.empty()) return 0;
  }
  if (pending_.empty()) return std::nullopt;
  return std::max<std::int64_t>(pending_.begin()->first.first - clock_->Now(), 0);
}

bool UiLoop::HasPendingTasks() const { return NextPendingDelay().has_value(); }

void UiLoop::WaitForWork() {
  std::unique_lock<std::mutex> lock(foreign_mutex_);
  // `quit_` is read under the mutex that Quit holds to set it, so a Quit just before the wait is
  // not missed.
  if (!foreign_.empty() || quit_) return;
  if (pending_.empty()) {
    foreign_ready_.wait(lock);
    return;
  }
  const std::int64_t delay =
      std::max<std::int64_t>(pending_.begin()->first.first - clock_->Now(), 0);
  foreign_ready_.wait_for(lock, std::chrono::milliseconds(delay));
}

void UiLoop::ReportStuck(HWND hwnd, const std::string& class_name) {
  if (stuck_) {
    stuck_(class_name);
  } else {
    std::fprintf(stderr, "UiLoop: modal window '%s' waits for input that nobody gives; closing it\n",
                 class_name.c_str());
  }
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
}

void UiLoop::RunModal(HWND hwnd, const std::string& class_name) {
  ++modal_depth_;
  int idle_actions = 0;
  while (IsWindow(hwnd) && !quit_) {
    if (RunOneDueTask()) {
      idle_actions = 0;
      continue;
    }
    if (!clock_->IsManual()) {
      WaitForWork();
      continue;
    }
    if (modal_idle_ && idle_actions < kMaxIdleActions && modal_idle_(hwnd, class_name)) {
      ++idle_actions;
      continue;
    }
    ReportStuck(hwnd, class_name);
  }
  --modal_depth_;
}

void UiLoop::Run() {
  ManualClock* manual = manual_clock();
  while (!quit_) {
    if (RunOneDueTask()) continue;
    if (!manual) {
      WaitForWork();
      continue;
    }
    std::optional<std::int64_t> next = NextPendingDelay();
    if (!next) break;
    manual->Advance(*next);
  }
  // Reset here and not in RunModal, so that a Quit inside a modal run also ends the outer Run.
  quit_ = false;
}

void UiLoop::Quit() {
  {
    std::lock_guard<std::mutex> lock(foreign_mutex_);
    quit_ = true;
  }
  foreign_ready_.notify_all();
}

}  // namespace os
