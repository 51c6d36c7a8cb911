// The host's page view: a child window whose page runs in another process,
// and the shared pointer that releases it.
#pragma once

#include <memory>
#include <string>

#include "WinDefs.h"

class IWebAction;

class IInterProcessHtmlView {
 public:
  virtual void Reserved1() {}
  virtual void Release() = 0;
  virtual void Reserved2() {}
  virtual void Navigate(const std::string& url, int flags) = 0;
  virtual bool Create(HWND parent, DWORD style, RECT rect, int a, int b, int c) = 0;
  virtual void SetWebAction(IWebAction* action) = 0;
  virtual void Show(bool show, const std::string& url) = 0;
  virtual void Reserved3() {}
  virtual void SetPos(const RECT& rect) = 0;
  virtual void CallJsFunction(const std::string& function, const std::string& argument) = 0;

 protected:
  virtual ~IInterProcessHtmlView() = default;
};

using HtmlViewPtr = std::shared_ptr<IInterProcessHtmlView>;

inline HtmlViewPtr MakeHtmlViewPtr(IInterProcessHtmlView* view) {
  if (!view) return HtmlViewPtr();
  return HtmlViewPtr(view, [](IInterProcessHtmlView* v) { v->Release(); });
}
