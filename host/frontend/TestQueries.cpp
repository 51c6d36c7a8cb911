#include "TestQueries.h"

#include <nlohmann/json.hpp>

#include "FramePublisher.h"
#include "StreamCanvas.h"
#include "ToolkitWindows.h"
#include "jxlib/UrlEncode.h"
#include "os/Window.h"
#include "ui/Control.h"
#include "ui/PaintManager.h"

namespace frontend {

namespace {

std::string Parameter(const std::string& query, const std::string& name) {
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(start, end - start);
    if (pair.rfind(name + "=", 0) == 0) return UrlEncode::Decode(pair.substr(name.size() + 1));
    start = end + 1;
  }
  return {};
}

}  // namespace

std::optional<std::string> TestQueries::Answer(const std::string& name,
                                               const std::string& query) const {
  if (name == "layout") return frames_->ComputeLayout().dump();
  const std::vector<HWND> windows = ListWindows();
  if (name == "rect") {
    const std::string control_name = Parameter(query, "name");
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      CPaintManagerUI* manager = PaintManagerOf(*it);
      if (!manager || !IsWindowVisible(*it)) continue;
      CControlUI* control = manager->FindControl(control_name);
      if (!control || !control->IsVisible()) continue;
      const RECT& pos = control->GetPos();
      return nlohmann::json({{"win", WindowId(*it)},
                             {"x", pos.left},
                             {"y", pos.top},
                             {"w", RectWidth(pos)},
                             {"h", RectHeight(pos)},
                             {"text", control->GetText()}})
          .dump();
    }
    return nlohmann::json(nullptr).dump();
  }
  if (name == "texts") {
    const std::string class_name = Parameter(query, "cls");
    nlohmann::json texts = nlohmann::json::array();
    for (HWND hwnd : windows) {
      CPaintManagerUI* manager = PaintManagerOf(hwnd);
      if (!manager || GetWindowClassName(hwnd) != class_name) continue;
      StreamCanvas canvas;
      manager->Paint(canvas);
      for (const nlohmann::json& op : canvas.ops()) {
        if (op[0] == "t") texts.push_back(op[4]);
      }
    }
    return texts.dump();
  }
  return std::nullopt;
}

}  // namespace frontend
