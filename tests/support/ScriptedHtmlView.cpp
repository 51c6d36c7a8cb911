/*
 * Calls from a view's owner are recorded and mirrored into fields that the test can read back. In
 * the other direction, Call, FailLoad and RequestReload forward to the owner's IWebAction, and do
 * nothing if none is set. The host creates the views and keeps them.
 */
#include "ScriptedHtmlView.h"

#include "jxlib/StringUtil.h"

namespace {

std::string RectText(const RECT& r) {
  return StringFormat("%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
}

}  // namespace

void ScriptedHtmlView::Release() {
  Record("Release");
  // Only marks the view: the host still owns the object, so a test can inspect it after release.
  released_ = true;
}

void ScriptedHtmlView::Navigate(const std::string& url, int flags) {
  Record("Navigate", {url, std::to_string(flags)});
  last_url_ = url;
}

bool ScriptedHtmlView::Create(HWND parent, DWORD style, RECT rect, int a, int b, int c) {
  Record("Create", {StringFormat("0x%08X", style), RectText(rect), std::to_string(a),
                    std::to_string(b), std::to_string(c)});
  // Set even when the scripted result is false, so created() means that Create was called.
  created_ = true;
  parent_ = parent;
  style_ = style;
  rect_ = rect;
  return create_result_;
}

void ScriptedHtmlView::Show(bool show, const std::string& url) {
  Record("Show", {show ? "1" : "0", url});
  shown_ = show;
  // An empty url keeps the previous address, so hiding a view does not lose it.
  if (!url.empty()) last_url_ = url;
}

void ScriptedHtmlView::SetPos(const RECT& rect) {
  Record("SetPos", {RectText(rect)});
  rect_ = rect;
}

void ScriptedHtmlView::CallJsFunction(const std::string& function, const std::string& argument) {
  Record("CallJsFunction", {function, argument});
}

std::string ScriptedHtmlView::Call(const std::string& text, const std::string& initial_result) {
  std::string result = initial_result;
  if (action_) action_->Web_CallMusic(text, &result);
  return result;
}

void ScriptedHtmlView::FailLoad(const std::string& url) {
  if (action_) action_->Web_LoadError(url);
}

void ScriptedHtmlView::RequestReload() {
  if (action_) action_->Web_Reload(0);
}

IInterProcessHtmlView* ScriptedHtmlHost::CreateHtmlView(int kind) {
  Record("CreateHtmlView", {std::to_string(kind)});
  views_.push_back(std::make_unique<ScriptedHtmlView>());
  return views_.back().get();
}

ScriptedHtmlView* ScriptedHtmlHost::ViewOf(const IWebAction* action) const {
  // Searches newest first, so a later view with the same owner wins.
  for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
    if ((*it)->action() == action) return it->get();
  }
  return nullptr;
}
