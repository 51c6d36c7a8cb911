// The surface that controls and owner-drawn rows paint on: fills, images by
// name, texts with a font name, and text measurement. A recording canvas
// serves tests; the front end's renderer serves the app.
#pragma once

#include <string>

#include "WinDefs.h"

class ICanvas {
 public:
  virtual ~ICanvas() = default;
  virtual void FillRect(const RECT& rect, DWORD argb) = 0;
  virtual void DrawImage(const std::string& image, const RECT& dest) = 0;
  virtual void DrawText(const std::string& text, const RECT& rect, const std::string& font,
                        DWORD argb, UINT format) = 0;
  // Measured with the same font file that the renderer draws with.
  virtual SIZE MeasureText(const std::string& text, const std::string& font) = 0;
  // Clips following drawing to `rect` (and the previous clip).
  virtual void PushClip(const RECT& rect) = 0;
  virtual void PopClip() = 0;
};
