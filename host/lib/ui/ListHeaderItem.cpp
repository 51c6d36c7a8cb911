/*
 * Turns pointer events into header state and notifications, and paints from that state. DoEvent
 * keeps the hot and pushed flags, and a release inside the header ends in either ClickCheckBox or
 * Activate, so one click sends one kind of notification. CheckBoxRect is shared by hit testing and
 * painting, which keeps the clickable box where it is drawn.
 */
#include "ui/ListHeaderItem.h"

#include "ui/Attributes.h"
#include "ui/Canvas.h"
#include "ui/LayoutMath.h"

namespace {

constexpr int kCheckSize = 12;
constexpr int kCheckIndent = 6;
constexpr DWORD kTextColor = 0xFF333333;
constexpr UINT kTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr char kCheckImage[] = "list_check_normal.png";
constexpr char kCheckedImage[] = "list_check_selected.png";

}  // namespace

void* CListHeaderItemUI::GetInterface(const std::string& name) {
  if (name == kInterfaceName) return static_cast<CListHeaderItemUI*>(this);
  return CControlUI::GetInterface(name);
}

// The state flips before the notification goes out, so a handler that calls GetCheck reads the
// same value as the one passed along.
void CListHeaderItemUI::ClickCheckBox() {
  if (!show_check_) return;
  SetCheck(!checked_);
  SendNotify("headercheck", checked_ ? 1 : 0);
}

// Indented from the left edge and centred vertically: a header at left 100, top 0 with height 30
// gives left 106, top (30 - 12) / 2 = 9, right 118 and bottom 21.
RECT CListHeaderItemUI::CheckBoxRect() const {
  const int top = ui::AddClamped(pos_.top, ui::SubClamped(RectHeight(pos_), kCheckSize) / 2);
  const int left = ui::AddClamped(pos_.left, kCheckIndent);
  return RECT{left, top, ui::AddClamped(left, kCheckSize), ui::AddClamped(top, kCheckSize)};
}

void CListHeaderItemUI::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "normalimage") {
    SetNormalImage(value);
  } else if (name == "hotimage") {
    SetHotImage(value);
  } else if (name == "pushedimage") {
    SetPushedImage(value);
  } else if (name == "sepwidth") {
    SetSepWidth(ui::ParseInt(value));
  } else if (name == "sepimage") {
    SetSepImage(value);
  } else if (name == "minwidth") {
    SetMinWidth(ui::ParseInt(value));
  } else if (name == "maxwidth") {
    SetMaxWidth(ui::ParseInt(value, max_width_));
  } else if (name == "showcheckbox") {
    SetShowCheckBox(ui::ParseBool(value));
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

void CListHeaderItemUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEVENT_MOUSEMOVE:
      hot_ = true;
      Invalidate();
      break;
    case UIEVENT_MOUSELEAVE:
      hot_ = false;
      pushed_ = false;
      Invalidate();
      break;
    case UIEVENT_BUTTONDOWN:
      pushed_ = true;
      Invalidate();
      break;
    case UIEVENT_BUTTONUP:
      // A release counts only after a press here that no leave event has cancelled.
      if (!pushed_) break;
      pushed_ = false;
      Invalidate();
      // The box lies within the header, so it is tested first; otherwise its clicks would count as
      // header clicks.
      if (show_check_ && PtInRect(CheckBoxRect(), event.ptMouse)) {
        ClickCheckBox();
      } else if (PtInRect(pos_, event.ptMouse)) {
        Activate();
      }
      break;
    default:
      CControlUI::DoEvent(event);
  }
}

bool CListHeaderItemUI::Activate() {
  if (!CControlUI::Activate()) return false;
  SendNotify("headerclick");
  return true;
}

void CListHeaderItemUI::PaintStatusImage(ICanvas& canvas) {
  const std::string* image = &normal_image_;
  // A missing state image falls through: pushed without its own image shows the hot one if the
  // pointer is over the header, else the normal one.
  if (pushed_ && !pushed_image_.empty()) {
    image = &pushed_image_;
  } else if (hot_ && !hot_image_.empty()) {
    image = &hot_image_;
  }
  if (!image->empty()) canvas.DrawImage(*image, pos_);
  if (sep_width_ > 0 && !sep_image_.empty()) {
    canvas.DrawImage(sep_image_, RECT{ui::SubClamped(pos_.right, sep_width_), pos_.top, pos_.right, pos_.bottom});
  }
  if (show_check_) canvas.DrawImage(checked_ ? kCheckedImage : kCheckImage, CheckBoxRect());
}

void CListHeaderItemUI::PaintText(ICanvas& canvas) {
  if (text_.empty()) return;
  RECT rect = pos_;
  // Text is centred in what remains right of the box, so it cannot run under the check mark.
  if (show_check_) rect.left = CheckBoxRect().right;
  canvas.DrawText(text_, rect, font_, text_color_ != 0 ? text_color_ : kTextColor, kTextFormat);
}
