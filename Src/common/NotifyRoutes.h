// The routes of one page's main-window controls. A page finds each control
// once at set-up and routes it here in the same line with the handler of one
// notification; the routes are added to the main frame as they are made and
// all removed when the object goes, so no AddNotifier is left without its
// removal.
//
//   m_pAddButton = routes_.On(host::FindMain<CButtonUI>("button_add"), "click",
//                             [this](TNotifyUI&) { AddSongs(); });
#pragma once

#include <string>
#include <vector>

#include "common/ControlHandlers.h"
#include "ui/UIDefs.h"

class CControlUI;

class CNotifyRoutes : public INotifyUI {
 public:
  using Handler = CControlHandlers::Handler;

  CNotifyRoutes() = default;
  CNotifyRoutes(const CNotifyRoutes&) = delete;
  CNotifyRoutes& operator=(const CNotifyRoutes&) = delete;
  ~CNotifyRoutes() override;

  // Notifications of `type` sent by `control` itself go to `handler`. A null
  // control (missing from the skin) routes nothing; returns `control`.
  template <typename T>
  T* On(T* control, const std::string& type, Handler handler) {
    if (!control) return nullptr;
    handlers_.On(control, type, std::move(handler));
    Register(control);
    return control;
  }
  // Removes every route from the main frame.
  void RemoveAll();

  // INotifyUI:
  void Notify(TNotifyUI& msg) override;

 private:
  // Adds `control` to the main frame unless a routed control holds it.
  void Register(CControlUI* control);

  CControlHandlers handlers_;
  // The outermost routed controls, each added to the main frame once.
  std::vector<CControlUI*> registered_;
};
