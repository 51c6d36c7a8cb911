/*
 * Answers test queries by inspecting and driving the live windows, with the results as JSON or
 * plain text. Answer picks the query by its name and takes the arguments from the query string;
 * the helpers walk the window list for a control, a list or a window class. Views opened by one
 * query are kept for later ones and share one action object, whose records another query reads
 * back.
 */
#include "TestQueries.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "BrowserHtmlHost.h"
#include "BrowserHtmlView.h"
#include "FramePublisher.h"
#include "StreamCanvas.h"
#include "ToolkitWindows.h"
#include "frame/MainFrame.h"
#include "host/DataManager.h"
#include "jxlib/JsonText.h"
#include "jxlib/UrlEncode.h"
#include "os/OsServices.h"
#include "os/Window.h"
#include "ui/Control.h"
#include "ui/FontRegistry.h"
#include "ui/List.h"
#include "ui/Menu.h"
#include "ui/PaintManager.h"

namespace frontend {

namespace {

constexpr char kAskPrefix[] = "ask:";
constexpr char kMainWindowClass[] = "JxMainFrame";

// The decoded value of the first pair called `name`, or an empty string, so a missing parameter
// and an empty one look alike. In "file=a&view=3" the second round finds "view" and returns "3".
std::string Parameter(const std::string& query, const std::string& name) {
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(start, end - start);
    // The "=" is part of the comparison, which is anchored at the pair's start, so "file" does not
    // match "filename=x".
    if (pair.rfind(name + "=", 0) == 0) return UrlEncode::Decode(pair.substr(name.size() + 1));
    // After the last pair `end` is the size, so `start` becomes size + 1 and the loop ends.
    start = end + 1;
  }
  return {};
}

HWND MainWindow() {
  for (HWND hwnd : ListWindows()) {
    if (GetWindowClassName(hwnd) == kMainWindowClass) return hwnd;
  }
  return nullptr;
}

}  // namespace

void TestQueries::EchoAction::Web_CallMusic(std::string call, std::string* result) {
  // Recorded before the message box opens, so the call is in the list while its answer is still
  // awaited.
  calls.push_back(call);
  if (call.rfind(kAskPrefix, 0) == 0) {
    // sizeof counts the closing zero, so 5 - 1 = 4 characters are skipped: "ask:Delete?" shows
    // "Delete?".
    const int answer =
        MessageBoxA(MainWindow(), call.substr(sizeof(kAskPrefix) - 1), "Jx提示", MB_OKCANCEL);
    *result = "answer:" + std::to_string(answer);
    return;
  }
  *result = "echo:" + call;
}

TestQueries::TestQueries(const FramePublisher* frames, BrowserHtmlHost* html_host)
    : frames_(frames), html_host_(html_host) {}

// Members are destroyed in reverse order of declaration, so the view pointers are released before
// the action object the views were given.
TestQueries::~TestQueries() = default;

// No value means an unknown query name or, for "calljs", an unknown view. A lookup of a control or
// list that finds nothing answers the text "null" instead.
std::optional<std::string> TestQueries::Answer(const std::string& name, const std::string& query) {
  if (name == "layout") return DumpJson(frames_->ComputeLayout());
  if (name == "rect") return ControlRect(Parameter(query, "name"));
  if (name == "texts") return Texts(Parameter(query, "cls"));
  if (name == "measure") {
    const SIZE size =
        ui::FontRegistry::Get().Measure(Parameter(query, "text"), Parameter(query, "font"));
    const ui::FontSpec face = ui::FontRegistry::Get().Find(Parameter(query, "font"));
    return DumpJson(nlohmann::json(
        {{"w", size.cx}, {"h", size.cy}, {"size", face.size_px}, {"bold", face.bold}}));
  }
  if (name == "openview") return OpenView(Parameter(query, "file"));
  if (name == "calljs") {
    // atoi turns a missing or non-numeric parameter into 0, which is then looked up like any other
    // id.
    BrowserHtmlView* view = html_host_->FindView(std::atoi(Parameter(query, "view").c_str()));
    if (!view) return std::nullopt;
    view->CallJsFunction(Parameter(query, "fn"), Parameter(query, "arg"));
    return "true";
  }
  if (name == "menu") {
    CMenuUI menu;
    menu.AddItem(1, "播放");
    JxMenuItem& add_to = menu.AddSubMenu("添加到");
    add_to.SubItems().emplace_back(11, "默认列表");
    add_to.SubItems().emplace_back(12, "我的收藏");
    menu.AddSeparator();
    menu.AddItem(2, "删除").SetEnabled(false);
    return std::to_string(menu.TrackPopupMenu(MainWindow(), POINT{300, 200}));
  }
  if (name == "pickfolder") {
    const os::FolderPickResult pick = os::Backend().BrowseForFolder(MainWindow(), "选择目录");
    return DumpJson(nlohmann::json({{"cancelled", pick.cancelled}, {"path", pick.path}}));
  }
  if (name == "pickfiles") {
    return DumpJson(nlohmann::json(os::Backend().PickFiles(MainWindow(), Parameter(query, "start"),
                                                           Parameter(query, "filter"))));
  }
  if (name == "scroll") return ListScroll(Parameter(query, "name"));
  if (name == "windowmode") {
    auto* frame = GetDataAs<CMainFrame>("IMainFrame");
    // Without a main frame the mode is -1 and `shown` is false; the short circuit keeps the null
    // pointer from being used.
    return DumpJson(nlohmann::json({{"mode", frame ? frame->GetWindowMode() : -1},
                                    {"shown", frame && IsWindowVisible(frame->GetHWND())}}));
  }
  if (name == "viewlog") {
    return DumpJson(
        nlohmann::json({{"calls", action_.calls}, {"loadErrors", action_.load_errors}}));
  }
  return std::nullopt;
}

std::string TestQueries::ControlRect(const std::string& name) const {
  const std::vector<HWND> windows = ListWindows();
  // Goes from the end of the list, so of several windows with such a control the last listed one
  // answers. A hidden window or control does not end the search.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    CPaintManagerUI* manager = PaintManagerOf(*it);
    if (!manager || !IsWindowVisible(*it)) continue;
    CControlUI* control = manager->FindControl(name);
    if (!control || !control->IsVisible()) continue;
    const RECT& pos = control->GetPos();
    return DumpJson(nlohmann::json({{"win", WindowId(*it)},
                                    {"x", pos.left},
                                    {"y", pos.top},
                                    {"w", RectWidth(pos)},
                                    {"h", RectHeight(pos)},
                                    {"text", control->GetText()}}));
  }
  return "null";
}

std::string TestQueries::ListScroll(const std::string& name) const {
  for (HWND hwnd : ListWindows()) {
    CPaintManagerUI* manager = PaintManagerOf(hwnd);
    // Hidden windows count here, unlike in ControlRect, and the search starts at the front. A
    // control of that name that is no list is passed over.
    auto* list = manager ? ui::ControlAs<CListUI>(manager->FindControl(name)) : nullptr;
    if (!list) continue;
    return DumpJson(nlohmann::json({{"pos", list->GetScrollPos()}, {"rows", list->GetCount()}}));
  }
  return "null";
}

std::string TestQueries::Texts(const std::string& class_name) const {
  nlohmann::json texts = nlohmann::json::array();
  for (HWND hwnd : ListWindows()) {
    CPaintManagerUI* manager = PaintManagerOf(hwnd);
    if (!manager || GetWindowClassName(hwnd) != class_name) continue;
    // A throwaway canvas takes the paint, so the texts are those drawn at this moment, with
    // ellipses already applied.
    StreamCanvas canvas;
    manager->Paint(canvas);
    for (const nlohmann::json& op : canvas.ops()) {
      // Element 0 is the operation's kind and element 4 the text of a run.
      if (op[0] == "t") texts.push_back(op[4]);
    }
  }
  return DumpJson(texts);
}

std::string TestQueries::OpenView(const std::string& file) {
  HtmlViewPtr view = MakeHtmlViewPtr(html_host_->CreateHtmlView(0));
  // Set before Navigate, so that page calls and load errors of the first load are recorded too.
  view->SetWebAction(&action_);
  view->Create(MainWindow(), 0, RECT{0, 48, 240, 348}, 0, 0, 0);
  view->Navigate("webdata\\netsong\\" + file, 0);
  view->Show(true, "");
  // Keeps the view alive after this call, so that a later "calljs" can reach it by the id returned
  // here.
  views_.push_back(view);
  return DumpJson(nlohmann::json({{"view", static_cast<BrowserHtmlView*>(view.get())->id()}}));
}

}  // namespace frontend
