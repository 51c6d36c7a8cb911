/*
 * Holds what the browser needs to place and load one iframe. The setters change fields and then
 * call Publish, which sends the host a full snapshot rather than a difference. Script calls go to
 * the host directly, outside that snapshot.
 */
#include "BrowserHtmlView.h"

#include "BrowserHtmlHost.h"
#include "IWebAction.h"
#include "ToolkitWindows.h"
#include "jxlib/JsonText.h"
#include "os/UiLoop.h"

namespace frontend {

BrowserHtmlView::BrowserHtmlView(BrowserHtmlHost* host, int id, int kind)
    : host_(host), id_(id), kind_(kind) {}

BrowserHtmlView::~BrowserHtmlView() = default;

nlohmann::json BrowserHtmlView::State() const {
  return {{"t", "view"},
          {"id", id_},
          {"kind", kind_},
          {"win", WindowId(parent_)},
          {"x", rect_.left},
          {"y", rect_.top},
          {"w", RectWidth(rect_)},
          {"h", RectHeight(rect_)},
          {"shown", shown_},
          {"src", src_},
          {"url", url_}};
}

void BrowserHtmlView::Publish() {
  // Until Create supplies a parent, changes only collect in the fields; Create's own Publish then
  // sends them together.
  if (!parent_) return;
  nlohmann::json state = State();
  std::string text = DumpJson(state);
  // An unchanged snapshot is not sent again, so repeated SetPos calls with one rectangle cost no
  // traffic.
  if (text == last_state_) return;
  last_state_ = std::move(text);
  host_->Send(state);
}

void BrowserHtmlView::Release() {
  // The host drops its entry while the id is still readable; after the delete nothing may use the
  // view.
  host_->Forget(id_);
  delete this;
}

void BrowserHtmlView::Navigate(const std::string& url, int flags) {
  url_ = url;
  std::optional<std::string> address = host_->ResolvePage(url);
  if (!address) {
    src_.clear();
    Publish();
    // Reported on a later turn, as a real view does, never inside Navigate.
    if (os::UiLoop* loop = os::UiLoop::Current()) {
      BrowserHtmlHost* host = host_;
      const int id = id_;
      // The task carries the host and the id, not this, because the view may be released before it
      // runs.
      loop->PostTask([host, id, url] { host->ReportLoadError(id, url); });
    }
    return;
  }
  // A first navigation to "p.html?a=1" loads "p.html?a=1&jxnav=1". The growing number also makes
  // the snapshot differ, so a repeated navigation passes Publish's comparison.
  src_ = *address + (address->find('?') == std::string::npos ? "?" : "&") +
         "jxnav=" + std::to_string(++navigation_);
  Publish();
}

bool BrowserHtmlView::Create(HWND parent, DWORD style, RECT rect, int a, int b, int c) {
  parent_ = parent;
  rect_ = rect;
  Publish();
  return true;
}

void BrowserHtmlView::SetWebAction(IWebAction* action) { action_ = action; }

void BrowserHtmlView::Show(bool show, const std::string& url) {
  shown_ = show;
  // Navigate publishes the new visibility along with the address; an empty url keeps the current
  // page.
  if (!url.empty()) {
    Navigate(url, 0);
    return;
  }
  Publish();
}

void BrowserHtmlView::SetPos(const RECT& rect) {
  rect_ = rect;
  Publish();
}

void BrowserHtmlView::CallJsFunction(const std::string& function, const std::string& argument) {
  host_->Send({{"t", "js"}, {"view", id_}, {"function", function}, {"argument", argument}});
}

}  // namespace frontend
