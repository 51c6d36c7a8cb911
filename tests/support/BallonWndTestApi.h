// Reaches what tests need of the shared balloon: how often it was shown, and
// a fresh start between tests (it lives as long as the process).
#pragma once

#include "ui/BallonWnd.h"

class BallonWndTestApi {
 public:
  explicit BallonWndTestApi(CBallonWnd* ballon) : ballon_(ballon) {}

  int GetShowCount() const { return ballon_->show_count_; }
  // Everything but the hide generation, which keeps tasks posted before the
  // reset from hiding a later balloon.
  void Reset() {
    ballon_->CancelPendingHide();
    ballon_->shown_ = false;
    ballon_->body_.clear();
    ballon_->title_.clear();
    ballon_->anchor_ = POINT{};
    ballon_->duration_ms_ = 0;
    ballon_->arrow_ = 0;
    ballon_->owner_ = nullptr;
    ballon_->show_count_ = 0;
  }

 private:
  CBallonWnd* ballon_;
};
