// A canvas that folds every call into a checksum: it stands in for the
// front end's stream canvas, which reads each argument once, without the
// recording canvas's copies, so that a frame's time is the drawing code's.
#pragma once

#include <cstdint>
#include <string>

#include "ui/Canvas.h"

class ChecksumCanvas : public ICanvas {
 public:
  // ICanvas:
  void FillRect(const RECT& rect, DWORD argb) override;
  void DrawImage(const std::string& image, const RECT& dest) override;
  void DrawText(const std::string& text, const RECT& rect, const std::string& font, DWORD argb,
                UINT format) override;
  SIZE MeasureText(const std::string& text, const std::string& font) override;
  void PushClip(const RECT& rect) override;
  void PopClip() override {}

  std::uint64_t sum() const { return sum_; }
  int calls() const { return calls_; }

 private:
  void Fold(const RECT& rect);
  void Fold(const std::string& text);

  std::uint64_t sum_ = 0;
  int calls_ = 0;
};

// Where benchmarks put results that must not be optimised away.
inline std::uint64_t benchmark_sink = 0;
