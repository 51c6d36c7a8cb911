// The handlers of one page's or dialog's controls, one per control and
// notification type. A dialog finds each control once its skin is loaded and
// wires it here in the same line; its Notify hands every notification to
// Dispatch. Wiring again (a window made anew) starts from Clear. The main
// window's pages reach it through CNotifyRoutes.
//
//   routes_.Clear();
//   routes_.On(Find<CButtonUI>("button_Close"), "click", [this](TNotifyUI&) { Close(); });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/UIDefs.h"

class CControlUI;

class CControlHandlers {
 public:
  using Handler = std::function<void(TNotifyUI&)>;

  // Notifications of `type` sent by `control` go to `handler`. A null
  // control (missing from the skin) wires nothing; returns `control`.
  template <typename T>
  T* On(T* control, const std::string& type, Handler handler) {
    if (control) Add(control, type, std::move(handler));
    return control;
  }
  // Runs the handler of the notification's sender and type; false when
  // there is none.
  bool Dispatch(TNotifyUI& msg) const;
  void Clear() { entries_.clear(); }
  // Drops the handlers of a control that goes; null drops nothing.
  void Forget(CControlUI* control);

 private:
  struct Entry {
    CControlUI* control;
    std::string type;
    Handler handler;
  };
  void Add(CControlUI* control, const std::string& type, Handler handler);

  std::vector<Entry> entries_;
};
