// Children one below the other: fixed heights as given, the rest shared
// among children without a fixed height.
#pragma once

#include "ui/Container.h"

class CVerticalLayoutUI : public CContainerUI {
 public:
  std::string GetClass() const override { return "VerticalLayout"; }
  static constexpr char kInterfaceName[] = "VerticalLayout";
  void* GetInterface(const std::string& name) override;

 protected:
  void LayoutChildren() override;
};
