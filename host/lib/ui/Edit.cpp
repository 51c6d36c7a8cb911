/*
 * A label that accepts text. TypeText and a press both announce themselves through SendNotify, and
 * painting picks either the text or the placeholder; other attributes and events go to CLabelUI.
 */
#include "ui/Edit.h"

namespace {

constexpr DWORD kTextColor = 0xFF000000;
constexpr DWORD kTipColor = 0xFFAAAAAA;

}  // namespace

void* CEditUI::GetInterface(const std::string& name) {
  if (name == kInterfaceName) return static_cast<CEditUI*>(this);
  return CLabelUI::GetInterface(name);
}

void CEditUI::TypeText(const std::string& text) {
  // A disabled box keeps its text and sends nothing.
  if (!IsEnabled()) return;
  SetText(text);
  SendNotify("textchanged");
}

void CEditUI::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "tipvalue") {
    SetTipValue(value);
  } else {
    CLabelUI::SetAttribute(name, value);
  }
}

void CEditUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_BUTTONDOWN && IsEnabled()) {
    SetFocus();
    SendNotify("lbuttondown");
  }
  // Runs for presses too, so the label also sees the events handled above.
  CLabelUI::DoEvent(event);
}

void CEditUI::PaintText(ICanvas& canvas) {
  if (!text_.empty()) {
    // A text_color_ of 0 selects kTextColor. The placeholder uses its own colour whatever
    // text_color_ is.
    DrawTextInPos(canvas, text_, text_color_ != 0 ? text_color_ : kTextColor);
  } else if (!tip_value_.empty()) {
    DrawTextInPos(canvas, tip_value_, kTipColor);
  }
}
