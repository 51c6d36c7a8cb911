/*
 * Keeps a control's text format as DT_ flag bits, which skin attributes edit one group at a time
 * and which every draw passes to the canvas together with the padded rectangle.
 */
#include "ui/Label.h"

#include "ui/Attributes.h"
#include "ui/Canvas.h"
#include "ui/LayoutMath.h"

namespace {

constexpr DWORD kDefaultTextColor = 0xFF000000;
constexpr UINT kHorizontalAlign = DT_LEFT | DT_CENTER | DT_RIGHT;

}  // namespace

void* CLabelUI::GetInterface(const std::string& name) {
  if (name == kInterfaceName) return static_cast<CLabelUI*>(this);
  return CControlUI::GetInterface(name);
}

void CLabelUI::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "align") {
    // The old alignment bits go first, or "right" after "center" would leave both set. DT_LEFT is
    // zero, so "left" and unknown values end up left-aligned.
    text_style_ &= ~kHorizontalAlign;
    if (value == "center") text_style_ |= DT_CENTER;
    if (value == "right") text_style_ |= DT_RIGHT;
  } else if (name == "valign") {
    if (value == "center") {
      text_style_ |= DT_VCENTER;
    } else {
      text_style_ &= ~DT_VCENTER;
    }
  } else if (name == "endellipsis") {
    if (ui::ParseBool(value)) {
      text_style_ |= DT_END_ELLIPSIS;
    } else {
      text_style_ &= ~DT_END_ELLIPSIS;
    }
  } else if (name == "textpadding") {
    SetTextPadding(ui::ParseRect(value));
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

void CLabelUI::PaintText(ICanvas& canvas) {
  if (text_.empty()) return;
  // A colour of 0 counts as unset and draws as opaque black.
  DrawTextInPos(canvas, text_, text_color_ != 0 ? text_color_ : kDefaultTextColor);
}

void CLabelUI::DrawTextInPos(ICanvas& canvas, const std::string& text, DWORD argb) {
  canvas.DrawText(text, ui::DeflateRect(pos_, text_padding_), font_, argb, text_style_);
}
