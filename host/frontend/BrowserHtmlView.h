// A page view shown as an iframe in the browser: placed over its panel's
// rectangle (in its parent window) by SetPos, shown by Show, loaded by
// Navigate, script functions called by CallJsFunction. The host
// (BrowserHtmlHost) sends its state to the browser and brings the page's
// calls back to the view's IWebAction.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "IInterProcessHtmlView.h"

namespace frontend {

class BrowserHtmlHost;

class BrowserHtmlView : public IInterProcessHtmlView {
 public:
  BrowserHtmlView(BrowserHtmlHost* host, int id, int kind);
  BrowserHtmlView(const BrowserHtmlView&) = delete;
  BrowserHtmlView& operator=(const BrowserHtmlView&) = delete;

  int id() const { return id_; }
  IWebAction* web_action() const { return action_; }
  const std::string& url() const { return url_; }
  // {"t":"view","id","win","x","y","w","h","shown","src"}
  nlohmann::json State() const;

  // IInterProcessHtmlView:
  void Release() override;
  void Navigate(const std::string& url, int flags) override;
  bool Create(HWND parent, DWORD style, RECT rect, int a, int b, int c) override;
  void SetWebAction(IWebAction* action) override;
  void Show(bool show, const std::string& url) override;
  void SetPos(const RECT& rect) override;
  void CallJsFunction(const std::string& function, const std::string& argument) override;

 private:
  ~BrowserHtmlView() override;
  void Publish();

  BrowserHtmlHost* host_;
  const int id_;
  const int kind_;
  HWND parent_ = nullptr;
  RECT rect_{};
  bool shown_ = false;
  std::string url_;
  // The address that the iframe loads; changes with every navigation so
  // that navigating to the same page again reloads it.
  std::string src_;
  int navigation_ = 0;
  IWebAction* action_ = nullptr;
  std::string last_state_;
};

}  // namespace frontend
