// An option without a group that toggles on each click.
#pragma once

#include "ui/Option.h"

class CCheckBoxUI : public COptionUI {
 public:
  std::string GetClass() const override { return "CheckBox"; }
  static constexpr char kInterfaceName[] = "CheckBox";
  void* GetInterface(const std::string& name) override;
  bool GetCheck() const { return IsSelected(); }
  void SetCheck(bool check) { Selected(check); }
  // Toggles, then sends "click" and "selectchanged".
  bool Activate() override;
};
