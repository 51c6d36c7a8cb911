// A canvas that serialises one window's paint as a list of draw operations
// for the browser, which only replays them. Layout stays here: each text
// becomes a run at its final position, already ellipsised with the host's
// own measurement, so what the module measured is what is drawn.
//
// Operations (JSON arrays):
//   ["f", left, top, width, height, argb]          fill
//   ["i", name, left, top, width, height]          named image
//   ["c", left, top, width, height] / ["p"]        push clip / pop clip
//   ["t", x, top, line_height, text, size_px, style, argb]
//                                                  text run; style bit 1 is
//                                                  bold, bit 2 underline
#pragma once

#include <nlohmann/json.hpp>

#include "ui/Canvas.h"

namespace frontend {

class StreamCanvas : public ICanvas {
 public:
  static constexpr int kBold = 1;
  static constexpr int kUnderline = 2;

  const nlohmann::json& ops() const { return ops_; }

  // ICanvas:
  void FillRect(const RECT& rect, DWORD argb) override;
  void DrawImage(const std::string& image, const RECT& dest) override;
  void DrawText(const std::string& text, const RECT& rect, const std::string& font, DWORD argb,
                UINT format) override;
  SIZE MeasureText(const std::string& text, const std::string& font) override;
  void PushClip(const RECT& rect) override;
  void PopClip() override;

  // The longest start of `text` that, followed by "...", fits `width`.
  static std::string Ellipsise(const std::string& text, const std::string& font, int width);

 private:
  nlohmann::json ops_ = nlohmann::json::array();
};

}  // namespace frontend
