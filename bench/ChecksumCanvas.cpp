/*
 * Mixes the arguments of drawing calls into one running sum. Multiplying before adding makes the
 * order of the calls count, too.
 */
#include "ChecksumCanvas.h"

#include "ui/FontRegistry.h"

void ChecksumCanvas::FillRect(const RECT& rect, DWORD argb) {
  Fold(rect);
  sum_ += argb;
}

void ChecksumCanvas::DrawImage(const std::string& image, const RECT& dest) {
  Fold(dest);
  Fold(image);
}

void ChecksumCanvas::DrawText(const std::string& text, const RECT& rect, const std::string& font,
                              DWORD argb, UINT format) {
  Fold(rect);
  Fold(text);
  Fold(font);
  sum_ += argb ^ format;
}

SIZE ChecksumCanvas::MeasureText(const std::string& text, const std::string& font) {
  return ui::FontRegistry::Get().Measure(text, font);
}

void ChecksumCanvas::PushClip(const RECT& rect) { Fold(rect); }

// Each counted call folds one rectangle, so the count rises here and not for text. From a sum of
// 0, the rectangle 1, 2, 3, 4 gives 1 + 14 + 39 + 68 = 122.
void ChecksumCanvas::Fold(const RECT& rect) {
  ++calls_;
  sum_ = sum_ * 31 + static_cast<std::uint64_t>(rect.left + rect.top * 7 + rect.right * 13 +
                                                rect.bottom * 17);
}

void ChecksumCanvas::Fold(const std::string& text) {
  for (unsigned char c : text) sum_ = sum_ * 131 + c;
}
