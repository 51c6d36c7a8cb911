// Input from the browser into the toolkit: pointer events (move, press,
// release, double click, right press, wheel) and keys go to the window's
// paint manager (DispatchEvent) in window coordinates; text typed into the
// box laid over a focused edit or an open cell editor goes back to that
// control. Input to a window that a modal run blocks is dropped. Moving
// the pointer also tells the browser the tool tip under it, and the tool
// tip follows its text: after each handled input, and once more after the
// loop turn that input started, the text under the pointer is read again.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "WinDefs.h"

class CControlUI;

namespace frontend {

class ClientLink;

class InputRouter {
 public:
  explicit InputRouter(ClientLink* link);
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;
  ~InputRouter();

  // {"t":"mouse","win","kind":"move|down|up|dbl|rdown|wheel","x","y","dy"}
  void OnMouse(const nlohmann::json& message);
  // {"t":"key","win","key":"Escape|Delete|Enter|ArrowUp|ArrowDown"}
  void OnKey(const nlohmann::json& message);
  // {"t":"text","win","value"}: the text box's new content.
  void OnText(const nlohmann::json& message);
  // {"t":"textDone","win"}: the text box lost focus or Enter was pressed.
  void OnTextDone(const nlohmann::json& message);

 private:
  // Reads the tool tip under the pointer now and after the current loop
  // turn: a click's effects may land in tasks it posted.
  void FollowToolTip();
  void RefreshToolTip();
  void UpdateToolTip(HWND hwnd, CControlUI* control, POINT point);
  // The wheel scrolls a list, or steps a combo's items.
  static void Scroll(CControlUI* control, POINT point, int delta);

  ClientLink* link_;
  std::string tool_tip_;
  // Where the pointer was last seen.
  HWND pointer_window_ = nullptr;
  POINT pointer_;
  std::uint64_t refresh_task_ = 0;
};

}  // namespace frontend
