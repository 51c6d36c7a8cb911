/*
 * Stands in for a web view by keeping the state it is given and writing each call to a log,
 * without loading a page or running a script. Addresses and script text pass through MaskSecrets
 * on their way to the log, while url_ keeps the full address. Release ends the object's life.
 */
#include "NullHtmlView.h"

#include "SecretMask.h"
#include "host/Log.h"

namespace modules {

namespace {

constexpr const char* kLogFile = "jxhost.txt";

}  // namespace

NullHtmlView::NullHtmlView(int kind) : kind_(kind) {}

NullHtmlView::~NullHtmlView() = default;

// The view deletes itself, so it must have been created with new and must not be touched
// afterwards. The log line comes first because it reads kind_.
void NullHtmlView::Release() {
  WriteModuleLog(kLogFile, 1, "NullHtmlView::Release", "view %p kind %d", this, kind_);
  delete this;
}

void NullHtmlView::Navigate(const std::string& url, int flags) {
  url_ = url;
  WriteModuleLog(kLogFile, 1, "NullHtmlView::Navigate", "view %p url %s flags %d", this,
                 MaskSecrets(url).c_str(), flags);
}

// Reports success without making a window; parent and rectangle are only remembered.
bool NullHtmlView::Create(HWND parent, DWORD style, RECT rect, int a, int b, int c) {
  parent_ = parent;
  rect_ = rect;
  created_ = true;
  WriteModuleLog(kLogFile, 1, "NullHtmlView::Create", "view %p kind %d rect %d,%d,%d,%d", this,
                 kind_, static_cast<int>(rect.left), static_cast<int>(rect.top),
                 static_cast<int>(rect.right), static_cast<int>(rect.bottom));
  return true;
}

void NullHtmlView::SetWebAction(IWebAction* action) {
  // Stored as a plain pointer; no method here calls it.
  action_ = action;
  WriteModuleLog(kLogFile, 1, "NullHtmlView::SetWebAction", "view %p action %p", this,
                 static_cast<void*>(action));
}

void NullHtmlView::Show(bool show, const std::string& url) {
  shown_ = show;
  // An empty address means show or hide only and keeps the earlier one. The log prints the
  // argument, so it is blank then.
  if (!url.empty()) url_ = url;
  WriteModuleLog(kLogFile, 1, "NullHtmlView::Show", "view %p show %d url %s", this, show ? 1 : 0,
                 MaskSecrets(url).c_str());
}

void NullHtmlView::SetPos(const RECT& rect) {
  rect_ = rect;
  WriteModuleLog(kLogFile, 1, "NullHtmlView::SetPos", "view %p rect %d,%d,%d,%d", this,
                 static_cast<int>(rect.left), static_cast<int>(rect.top),
                 static_cast<int>(rect.right), static_cast<int>(rect.bottom));
}

// Leaves only a log line; the state of the view does not change.
void NullHtmlView::CallJsFunction(const std::string& function, const std::string& argument) {
  WriteModuleLog(kLogFile, 1, "NullHtmlView::CallJsFunction", "view %p %s(%s)", this,
                 MaskSecrets(function).c_str(), MaskSecrets(argument).c_str());
}

}  // namespace modules
