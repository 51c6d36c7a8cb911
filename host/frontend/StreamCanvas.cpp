/*
 * Turns paint calls into JSON operations appended in call order, which is also the order they are
 * replayed in. Text is measured, shortened and aligned before its operation is added, so that
 * operation carries a final position. Clips are entries of the same list, so a push needs its pop
 * there.
 */
#include "StreamCanvas.h"

#include <algorithm>
#include <vector>

#include "jxlib/CodePage.h"
#include "ui/FontRegistry.h"

namespace frontend {

namespace {

constexpr char kEllipsis[] = "...";

// Length of the UTF-8 sequence that starts with `lead`.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  // A stray continuation byte counts as one, so a walk over malformed text still moves forward.
  return 1;
}

// Ends of the code points of `text`, in order.
std::vector<size_t> CodePointEnds(const std::string& text) {
  std::vector<size_t> ends;
  for (size_t i = 0; i < text.size();) {
    // A sequence cut off by the end of the text is clamped to it: "a" followed by a lone 0xE4
    // gives the ends 1 and 2, not 4.
    i = std::min(text.size(), i + SequenceLength(static_cast<unsigned char>(text[i])));
    ends.push_back(i);
  }
  return ends;
}

// An operation of `kind` on `rect`, with room for more arguments.
nlohmann::json BoxOp(nlohmann::json kind_and_name, const RECT& rect) {
  for (int value : {static_cast<int>(rect.left), static_cast<int>(rect.top), RectWidth(rect),
                    RectHeight(rect)}) {
    kind_and_name.push_back(value);
  }
  return kind_and_name;
}

}  // namespace

void StreamCanvas::FillRect(const RECT& rect, DWORD argb) {
  // The top byte of `argb` is the alpha, so a fully transparent fill adds no operation.
  if (RectWidth(rect) <= 0 || RectHeight(rect) <= 0 || (argb >> 24) == 0) return;
  nlohmann::json op = BoxOp(nlohmann::json::array({"f"}), rect);
  op.push_back(argb);
  ops_.push_back(std::move(op));
}

void StreamCanvas::DrawImage(const std::string& image, const RECT& dest) {
  if (image.empty() || RectWidth(dest) <= 0 || RectHeight(dest) <= 0) return;
  ops_.push_back(BoxOp(nlohmann::json::array({"i", image}), dest));
}

void StreamCanvas::DrawText(const std::string& text, const RECT& rect, const std::string& font,
                            DWORD argb, UINT format) {
  if (text.empty() || RectWidth(rect) <= 0) return;
  const ui::FontSpec face = ui::FontRegistry::Get().Find(font);
  // Texts made of raw file names reach the browser decoded, and are
  // measured and cut as they are shown.
  std::string shown = ShownText(text);
  SIZE size = MeasureText(shown, font);
  const int width = RectWidth(rect);
  if (size.cx > width && (format & DT_END_ELLIPSIS)) {
    shown = Ellipsise(shown, font, width);
    size = MeasureText(shown, font);
  }
  int x = rect.left;
  if (format & DT_CENTER) {
    // A text of 60 in a width of 100 starts 20 to the right; one of 120 starts at -10 and loses
    // both sides to the clip below.
    x = rect.left + (width - size.cx) / 2;
  } else if (format & DT_RIGHT) {
    x = rect.right - size.cx;
  }
  int top = rect.top;
  if (format & DT_VCENTER) top = rect.top + (RectHeight(rect) - size.cy) / 2;
  const int style = (face.bold ? kBold : 0) | (face.underline ? kUnderline : 0);
  // Text that overflows without an ellipsis is cut at its rectangle.
  const bool clip = size.cx > width || size.cy > RectHeight(rect);
  if (clip) PushClip(rect);
  ops_.push_back(nlohmann::json::array({"t", x, top, size.cy, shown, face.size_px, style, argb}));
  if (clip) PopClip();
}

SIZE StreamCanvas::MeasureText(const std::string& text, const std::string& font) {
  return ui::FontRegistry::Get().Measure(ShownText(text), font);
}

void StreamCanvas::PushClip(const RECT& rect) {
  ops_.push_back(BoxOp(nlohmann::json::array({"c"}), rect));
}

void StreamCanvas::PopClip() { ops_.push_back(nlohmann::json::array({"p"})); }

std::string StreamCanvas::Ellipsise(const std::string& text, const std::string& font, int width) {
  const ui::FontRegistry& fonts = ui::FontRegistry::Get();
  const std::vector<size_t> ends = CodePointEnds(text);
  // Tries the longest start first and drops one code point a round. The test compares before it
  // decrements, so index 0 is tried too and the loop ends before a wrapped index is used.
  for (size_t kept = ends.size(); kept-- > 0;) {
    std::string candidate = text.substr(0, ends[kept]) + kEllipsis;
    if (fonts.Measure(candidate, font).cx <= width) return candidate;
  }
  // Not even one code point fits: the dots alone, or nothing when they are too wide as well.
  return fonts.Measure(kEllipsis, font).cx <= width ? kEllipsis : std::string();
}

}  // namespace frontend
