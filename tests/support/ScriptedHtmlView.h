// The page views of the test host: each records what its owner asks of it
// and can make page calls into the owner's IWebAction, as a page would.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CallRecorder.h"
#include "IInterProcessHtmlView.h"
#include "IWebAction.h"
#include "host/HostModules.h"

class ScriptedHtmlView : public IInterProcessHtmlView, public CallRecorder {
 public:
  // IInterProcessHtmlView:
  void Release() override;
  void Navigate(const std::string& url, int flags) override;
  bool Create(HWND parent, DWORD style, RECT rect, int a, int b, int c) override;
  void SetWebAction(IWebAction* action) override { action_ = action; }
  void Show(bool show, const std::string& url) override;
  void SetPos(const RECT& rect) override;
  void CallJsFunction(const std::string& function, const std::string& argument) override;

  // A page call; returns what the owner put into the result.
  std::string Call(const std::string& text, const std::string& initial_result = "");
  void FailLoad(const std::string& url);
  void RequestReload();

  IWebAction* action() const { return action_; }
  bool released() const { return released_; }
  bool created() const { return created_; }
  bool shown() const { return shown_; }
  HWND parent() const { return parent_; }
  DWORD style() const { return style_; }
  const RECT& rect() const { return rect_; }
  const std::string& last_url() const { return last_url_; }
  void SetCreateResult(bool result) { create_result_ = result; }

 private:
  IWebAction* action_ = nullptr;
  bool released_ = false;
  bool created_ = false;
  bool shown_ = false;
  bool create_result_ = true;
  HWND parent_ = nullptr;
  DWORD style_ = 0;
  RECT rect_;
  std::string last_url_;
};

// "IIEProxyHostData": makes scripted views and keeps them for the test.
class ScriptedHtmlHost : public IIEProxyHostData, public CallRecorder {
 public:
  IInterProcessHtmlView* CreateHtmlView(int kind) override;
  const std::vector<std::unique_ptr<ScriptedHtmlView>>& views() const { return views_; }
  // The last view created, or null.
  ScriptedHtmlView* last() const { return views_.empty() ? nullptr : views_.back().get(); }
  // The view whose owner is `action`, or null (latest first).
  ScriptedHtmlView* ViewOf(const IWebAction* action) const;

 private:
  std::vector<std::unique_ptr<ScriptedHtmlView>> views_;
};
