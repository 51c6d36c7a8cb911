// The routes of one page's main-window controls. A page finds each control
// once at set-up and routes it here in the same line, either with the handler
// of one notification (`On`) or to the page's own Notify (`Route`); the routes
// are added to the main frame as they are made and all removed when the
// object goes, so no AddNotifier is left without its removal.
//
//   m_pAddButton = routes_.On(host::FindMain<CButtonUI>("button_add"), "click",
//                             [this](TNotifyUI&) { AddSongs(); });
//   listUI = routes_.Route(host::FindMain<CListUI>("DownloadingList"));
#pragma once

#include <string>
#include <vector>

#include "ControlHandlers.h"
#include "ui/UIDefs.h"

class CControlUI;

class CNotifyRoutes : public INotifyUI {
 public:
  using Handler = CControlHandlers::Handler;

  // `page` receives the notifications of the controls given to Route.
  explicit CNotifyRoutes(INotifyUI* page = nullptr);
  CNotifyRoutes(const CNotifyRoutes&) = delete;
  CNotifyRoutes& operator=(const CNotifyRoutes&) = delete;
  ~CNotifyRoutes() override;

  // Every notification of `control` and its descendants goes to the page.
  // A null control (missing from the skin) routes nothing; returns `control`.
  template <typename T>
  T* Route(T* control) {
    if (!control) return nullptr;
    page_controls_.push_back(control);
    Register(control);
    return control;
  }
  // Notifications of `type` sent by `control` itself go to `handler`.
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
  bool IsRoutedToPage(CControlUI* sender) const;

  INotifyUI* page_;
  CControlHandlers handlers_;
  // The controls whose every notification goes to the page.
  std::vector<CControlUI*> page_controls_;
  // The outermost routed controls, each added to the main frame once.
  std::vector<CControlUI*> registered_;
};
