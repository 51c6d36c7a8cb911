/*
 * Connects page views with the browser by numeric id. CreateHtmlView hands out views and records
 * them in a map without owning them; messages from the browser name a view by id, which is looked
 * up there to reach the view's web action. Forget takes a view out of the map and has to run
 * before the view is deleted, or the map would keep a dangling pointer.
 */
#include "BrowserHtmlHost.h"

#include <cstdio>

#include "BrowserHtmlView.h"
#include "ClientLink.h"
#include "IWebAction.h"

namespace frontend {

namespace {

// A missing or non-integer field gives 0, which matches no view because ids start at 1.
int IntField(const nlohmann::json& message, const char* name) {
  auto it = message.find(name);
  return it != message.end() && it->is_number_integer() ? it->get<int>() : 0;
}

}  // namespace

BrowserHtmlHost::BrowserHtmlHost(ClientLink* link, PageResolver resolver)
    : link_(link), resolver_(std::move(resolver)) {}

BrowserHtmlHost::~BrowserHtmlHost() {
  if (!views_.empty()) {
    std::fprintf(stderr, "jxhost: %zu page views were never released\n", views_.size());
  }
}

void BrowserHtmlHost::Send(const nlohmann::json& message) { link_->SendToClient(message); }

void BrowserHtmlHost::ReportLoadError(int view, const std::string& url) {
  BrowserHtmlView* found = FindView(view);
  if (!found || !found->web_action()) return;
  // Only the navigation that failed: a newer one may be under way.
  if (found->url() != url) return;
  found->web_action()->Web_LoadError(url);
}

void BrowserHtmlHost::Forget(int view) {
  views_.erase(view);
  link_->SendToClient({{"t", "viewGone"}, {"id", view}});
}

void BrowserHtmlHost::OnPageCall(const nlohmann::json& message) {
  const int view_id = IntField(message, "view");
  const int call = IntField(message, "call");
  auto text = message.find("text");
  std::string result;
  BrowserHtmlView* view = FindView(view_id);
  if (view && view->web_action() && text != message.end() && text->is_string()) {
    // May run a modal dialog, and the view may be gone when it returns.
    view->web_action()->Web_CallMusic(text->get<std::string>(), &result);
  }
  // Sent even when the view or the text was missing, then with an empty result, so the page's call
  // still gets an answer. It uses the saved ids and not the view pointer.
  link_->SendToClient({{"t", "callResult"}, {"view", view_id}, {"call", call}, {"result", result}});
}

void BrowserHtmlHost::OnPageLoadError(const nlohmann::json& message) {
  auto url = message.find("url");
  if (url == message.end() || !url->is_string()) return;
  ReportLoadError(IntField(message, "view"), url->get<std::string>());
}

void BrowserHtmlHost::ResendAll() {
  // Goes past the check for an unchanged state in the view's Publish, so known views are sent
  // again as they are.
  for (const auto& [id, view] : views_) link_->SendToClient(view->State());
}

BrowserHtmlView* BrowserHtmlHost::FindView(int id) const {
  auto it = views_.find(id);
  return it == views_.end() ? nullptr : it->second;
}

IInterProcessHtmlView* BrowserHtmlHost::CreateHtmlView(int kind) {
  const int id = next_id_++;
  auto* view = new BrowserHtmlView(this, id, kind);
  views_[id] = view;
  return view;
}

}  // namespace frontend
