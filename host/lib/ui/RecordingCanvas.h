// A canvas that records every drawing call, for tests and benchmarks.
#pragma once

#include <string>
#include <vector>

#include "ui/Canvas.h"

struct DrawOp {
  enum class Kind { kFill, kImage, kText };
  Kind kind = Kind::kFill;
  RECT rect;
  std::string image;
  std::string text;
  std::string font;
  DWORD color = 0;
  UINT format = 0;
};

class RecordingCanvas : public ICanvas {
 public:
  // ICanvas:
  void FillRect(const RECT& rect, DWORD argb) override;
  void DrawImage(const std::string& image, const RECT& dest) override;
  void DrawText(const std::string& text, const RECT& rect, const std::string& font, DWORD argb,
                UINT format) override;
  SIZE MeasureText(const std::string& text, const std::string& font) override;
  void PushClip(const RECT& rect) override {}
  void PopClip() override {}

  const std::vector<DrawOp>& ops() const { return ops_; }
  void Clear() { ops_.clear(); }
  // The first text op whose text equals `text`, or null.
  const DrawOp* FindText(const std::string& text) const;
  std::vector<const DrawOp*> Images(const std::string& image) const;
  std::vector<std::string> Texts() const;

 private:
  std::vector<DrawOp> ops_;
};
