/*
 * Keeps the state of one process-wide balloon and hides it through a delayed task on the current
 * UI loop. Without a loop, or with a duration of zero or less, it stays shown until HideBallon is
 * called.
 */
#include "ui/BallonWnd.h"

#include "os/UiLoop.h"

CBallonWnd* CBallonWnd::GetBallon() {
  static CBallonWnd ballon;
  return &ballon;
}

void CBallonWnd::ShowBallon(const std::string& body, const std::string& title, POINT anchor,
                            bool flag, int duration_ms, int arrow, HWND owner) {
  CancelPendingHide();
  body_ = body;
  title_ = title;
  anchor_ = anchor;
  duration_ms_ = duration_ms;
  arrow_ = arrow;
  owner_ = owner;
  ++show_count_;
  shown_ = true;
  os::UiLoop* loop = os::UiLoop::Current();
  if (!loop || duration_ms <= 0) return;
  std::uint64_t generation = generation_;
  hide_loop_ = loop;
  hide_task_ = loop->PostTask(
      [this, generation] {
        if (generation != generation_) return;
        // Cleared first, so that CancelPendingHide, reached through HideBallon, does not try to
        // cancel the task that is running now.
        hide_task_ = 0;
        hide_loop_ = nullptr;
        HideBallon();
      },
      duration_ms);
}

void CBallonWnd::HideBallon() {
  CancelPendingHide();
  shown_ = false;
}

void CBallonWnd::CancelPendingHide() {
  ++generation_;
  // On another loop the task stays queued, and the raised generation turns it into a no-op when it
  // runs.
  if (hide_task_ != 0 && hide_loop_ && hide_loop_ == os::UiLoop::Current()) {
    hide_loop_->CancelTask(hide_task_);
  }
  hide_task_ = 0;
  hide_loop_ = nullptr;
}
