// A page view that shows nothing: it keeps what its owner set (window,
// position, address, visibility, page-call target) and writes one line per
// call to the log "jxhost.txt", so that a run shows what the pages would have
// done; passwords and tokens in the logged addresses and script calls are
// masked. Release deletes it.
#pragma once

#include <string>
#include "IInterProcessHtmlView.h"

namespace modules {

class NullHtmlView : public IInterProcessHtmlView {
 public:
  explicit NullHtmlView(int kind);
  NullHtmlView(const NullHtmlView&) = delete;
  NullHtmlView& operator=(const NullHtmlView&) = delete;

  bool created() const { return created_; }
  bool shown() const { return shown_; }
  const std::string& url() const { return url_; }
  const RECT& rect() const { return rect_; }
  IWebAction* web_action() const { return action_; }

  // IInterProcessHtmlView:
  void Release() override;
  void Navigate(const std::string& url, int flags) override;
  bool Create(HWND parent, DWORD style, RECT rect, int a, int b, int c) override;
  void SetWebAction(IWebAction* action) override;
  void Show(bool show, const std::string& url) override;
  void SetPos(const RECT& rect) override;
  void CallJsFunction(const std::string& function, const std::string& argument) override;

 private:
  ~NullHtmlView() override;

  const int kind_;
  HWND parent_ = nullptr;
  RECT rect_{};
  std::string url_;
  IWebAction* action_ = nullptr;
  bool created_ = false;
  bool shown_ = false;
};

}  // namespace modules
