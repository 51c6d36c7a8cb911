// The one shared balloon window: a body text, a title, an anchor point, a
// duration and an arrow direction. It hides itself when the time is up
// (a task on the UI loop; a newer balloon replaces a pending hide).
#pragma once

#include <cstdint>
#include <string>

#include "WinDefs.h"

namespace os {
class UiLoop;
}

class CBallonWnd {
 public:
  static CBallonWnd* GetBallon();

  void ShowBallon(const std::string& body, const std::string& title, POINT anchor, bool flag,
                  int duration_ms, int arrow, HWND owner);
  void HideBallon();

  bool IsShown() const { return shown_; }
  const std::string& GetBody() const { return body_; }
  const std::string& GetTitle() const { return title_; }
  POINT GetAnchor() const { return anchor_; }
  int GetDuration() const { return duration_ms_; }
  int GetArrow() const { return arrow_; }
  HWND GetOwner() const { return owner_; }

 private:
  friend class BallonWndTestApi;

  void CancelPendingHide();

  bool shown_ = false;
  std::string body_;
  std::string title_;
  POINT anchor_;
  int duration_ms_ = 0;
  int arrow_ = 0;
  HWND owner_ = nullptr;
  int show_count_ = 0;
  std::uint64_t hide_task_ = 0;
  // The loop the pending hide was posted to; ids are per loop.
  os::UiLoop* hide_loop_ = nullptr;
  // Tells a hide task that it was replaced.
  std::uint64_t generation_ = 0;
};
