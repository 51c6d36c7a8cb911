// A control that shows its text (single line unless told otherwise).
#pragma once

#include "ui/Control.h"

class CLabelUI : public CControlUI {
 public:
  std::string GetClass() const override { return "Label"; }
  static constexpr char kInterfaceName[] = "Label";
  void* GetInterface(const std::string& name) override;
  UINT GetTextStyle() const { return text_style_; }
  void SetTextStyle(UINT style) { text_style_ = style; }
  const RECT& GetTextPadding() const { return text_padding_; }
  void SetTextPadding(const RECT& padding) { text_padding_ = padding; }
  void SetAttribute(const std::string& name, const std::string& value) override;

 protected:
  void PaintText(ICanvas& canvas) override;
  // Draws `text` inside the text padding with the control's font and format.
  void DrawTextInPos(ICanvas& canvas, const std::string& text, DWORD argb);

  RECT text_padding_;
  UINT text_style_ = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
};
