// A label that is reached through the "Text" interface.
#pragma once

#include "ui/Label.h"

class CTextUI : public CLabelUI {
 public:
  std::string GetClass() const override { return "Text"; }
  static constexpr char kInterfaceName[] = "Text";
  void* GetInterface(const std::string& name) override;
};
