/*
 * Turns pointer events into hot and pushed flags, picks the state image from them and sends
 * "click" for a completed press. A press counts only if the release arrives while the button is
 * still pushed and lies inside its rectangle. Other events and attributes go on to CLabelUI.
 */
#include "ui/Button.h"

void* CButtonUI::GetInterface(const std::string& name) {
  if (name == kInterfaceName) return static_cast<CButtonUI*>(this);
  return CLabelUI::GetInterface(name);
}

void CButtonUI::SetImage(ui::ImageRef& image, const std::string& text) {
  image = ui::ImageRef(text);
  Invalidate();
}

void CButtonUI::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "normalimage") {
    SetNormalImage(value);
  } else if (name == "hotimage") {
    SetHotImage(value);
  } else if (name == "pushedimage") {
    SetPushedImage(value);
  } else if (name == "disabledimage") {
    SetDisabledImage(value);
  } else if (name == "icon") {
    SetIcon(value);
  } else {
    CLabelUI::SetAttribute(name, value);
  }
}

const ui::ImageRef& CButtonUI::StateImage() const {
  // Each state falls through when its image is empty: a pushed, hot button without a pushed image
  // shows the hot one.
  if (!enabled_ && !disabled_image_.IsEmpty()) return disabled_image_;
  if (pushed_ && !pushed_image_.IsEmpty()) return pushed_image_;
  if (hot_ && !hot_image_.IsEmpty()) return hot_image_;
  return normal_image_;
}

void CButtonUI::PaintStatusImage(ICanvas& canvas) {
  StateImage().Draw(canvas, pos_);
  icon_.Draw(canvas, pos_);
}

void CButtonUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEVENT_MOUSEMOVE:
      // Repaints on the first move only; later moves inside the button change nothing.
      if (!hot_) {
        hot_ = true;
        Invalidate();
      }
      break;
    case UIEVENT_MOUSELEAVE:
      hot_ = false;
      // Leaving drops the press, so coming back and releasing does not click.
      pushed_ = false;
      Invalidate();
      break;
    case UIEVENT_BUTTONDOWN:
      CLabelUI::DoEvent(event);
      pushed_ = true;
      Invalidate();
      break;
    case UIEVENT_BUTTONUP:
      if (pushed_) {
        pushed_ = false;
        Invalidate();
        if (PtInRect(pos_, event.ptMouse)) Activate();
      }
      break;
    default:
      CLabelUI::DoEvent(event);
  }
}

bool CButtonUI::Activate() {
  if (!CLabelUI::Activate()) return false;
  SendNotify("click");
  return true;
}
