// Input from the browser into the toolkit: pointer events (move, press,
// release, double click, right press, wheel) and keys go to the window's
// paint manager (DispatchEvent) in window coordinates; text typed into the
// box laid over a focused edit or an open cell editor goes back to that
// control. Input to a window that a modal run blocks is dropped. Moving
// the pointer also tells the browser the tool tip under it.
#pragma once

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

  // {"t":"mouse","win","kind":"move|down|up|dbl|rdown|wheel","x","y","dy"}
  void OnMouse(const nlohmann::json& message);
  // {"t":"key","win","key":"Escape|Delete|Enter|..."}
  void OnKey(const nlohmann::json& message);
  // {"t":"text","win","value"}: the text box's new content.
  void OnText(const nlohmann::json& message);
  // {"t":"textDone","win"}: the text box lost focus or Enter was pressed.
  void OnTextDone(const nlohmann::json& message);

 private:
  void UpdateToolTip(HWND hwnd, CControlUI* control, POINT point);
  static void Scroll(CControlUI* control, int delta);

  ClientLink* link_;
  std::string tool_tip_;
};

}  // namespace frontend
