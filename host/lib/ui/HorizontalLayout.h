// Children side by side: fixed widths as given, the rest shared among
// children without a fixed width.
#pragma once

#include "ui/Container.h"

class CHorizontalLayoutUI : public CContainerUI {
 public:
  std::string GetClass() const override { return "HorizontalLayout"; }
  static constexpr char kInterfaceName[] = "HorizontalLayout";
  void* GetInterface(const std::string& name) override;

 protected:
  void LayoutChildren() override;
};
