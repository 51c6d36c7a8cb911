// Queries that only a host started for end-to-end tests answers, so that a
// test clicks by control name and checks what is drawn:
//   "rect?name=N"          the control's window and rectangle (window
//                          coordinates) in the topmost window that has it;
//   "texts?cls=C"          the texts that window C draws now;
//   "layout"               the windows as the browser gets them;
//   "measure?text=T&font=F" the host's measurement of a text;
//   "openview?file=F"      a page view over the main window's left part,
//                          whose page calls are echoed ("ask:..." first asks
//                          with a message box) and recorded;
//   "calljs?view=V&fn=N&arg=A" a script call into that view's page;
//   "viewlog"              the recorded page calls and load errors;
//   "scroll?name=N"        list N's scroll position (pixels) and row count;
//   "windowmode"           the main frame's window mode and whether its
//                          window is shown;
//   "menu"                 a popup menu with a submenu; the chosen id;
//   "pickfolder", "pickfiles?start=S&filter=F"
//                          the OS layer's pickers over the main window; the
//                          answer comes when the person has picked.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "IInterProcessHtmlView.h"
#include "IWebAction.h"

namespace frontend {

class BrowserHtmlHost;
class FramePublisher;

class TestQueries {
 public:
  TestQueries(const FramePublisher* frames, BrowserHtmlHost* html_host);
  TestQueries(const TestQueries&) = delete;
  TestQueries& operator=(const TestQueries&) = delete;
  ~TestQueries();

  std::optional<std::string> Answer(const std::string& name, const std::string& query);

 private:
  class EchoAction : public IWebAction {
   public:
    void Web_CallMusic(std::string call, std::string* result) override;
    void Web_LoadError(std::string url) override { load_errors.push_back(url); }

    std::vector<std::string> calls;
    std::vector<std::string> load_errors;
  };

  std::string ControlRect(const std::string& name) const;
  std::string Texts(const std::string& class_name) const;
  std::string ListScroll(const std::string& name) const;
  std::string OpenView(const std::string& file);

  const FramePublisher* frames_;
  BrowserHtmlHost* html_host_;
  EchoAction action_;
  std::vector<HtmlViewPtr> views_;
};

}  // namespace frontend
