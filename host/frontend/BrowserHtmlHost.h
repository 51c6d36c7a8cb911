// The host of the page views ("IIEProxyHostData") in the browser front end.
// It makes BrowserHtmlView views, keeps them by id, sends their state to the
// browser and answers what their pages say: a page call goes into the view's
// IWebAction::Web_CallMusic and its result back to the page (a call may run a
// modal dialog first); a page that is missing or never reports ready gives
// Web_LoadError. UI thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/HostModules.h"

namespace frontend {

class BrowserHtmlView;
class ClientLink;

class BrowserHtmlHost : public IIEProxyHostData {
 public:
  // The address of a page for the iframe, or nothing when the page does
  // not exist.
  using PageResolver = std::function<std::optional<std::string>(const std::string& url)>;

  BrowserHtmlHost(ClientLink* link, PageResolver resolver);
  BrowserHtmlHost(const BrowserHtmlHost&) = delete;
  BrowserHtmlHost& operator=(const BrowserHtmlHost&) = delete;
  ~BrowserHtmlHost();

  // For the views.
  void Send(const nlohmann::json& message);
  std::optional<std::string> ResolvePage(const std::string& url) const { return resolver_(url); }
  void ReportLoadError(int view, const std::string& url);
  void Forget(int view);

  // From the browser.
  void OnPageCall(const nlohmann::json& message);
  void OnPageLoadError(const nlohmann::json& message);
  void ResendAll();

  BrowserHtmlView* FindView(int id) const;

  // IIEProxyHostData:
  IInterProcessHtmlView* CreateHtmlView(int kind) override;

 private:
  ClientLink* link_;
  PageResolver resolver_;
  std::map<int, BrowserHtmlView*> views_;
  int next_id_ = 1;
};

}  // namespace frontend
