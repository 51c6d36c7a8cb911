// A one-line text box. Typing sends "textchanged"; a press sends
// "lbuttondown". The placeholder text shows while the box is empty.
#pragma once

#include "ui/Label.h"

class CEditUI : public CLabelUI {
 public:
  std::string GetClass() const override { return "Edit"; }
  static constexpr char kInterfaceName[] = "Edit";
  void* GetInterface(const std::string& name) override;

  const std::string& GetTipValue() const { return tip_value_; }
  void SetTipValue(const std::string& text) { tip_value_ = text; Invalidate(); }
  // What the user typed: sets the text and sends "textchanged".
  void TypeText(const std::string& text);

  void SetAttribute(const std::string& name, const std::string& value) override;
  void DoEvent(TEventUI& event) override;

 protected:
  void PaintText(ICanvas& canvas) override;

 private:
  std::string tip_value_;
};
