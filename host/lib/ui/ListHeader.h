// The header row of a list: its items give the list's columns, so the list
// hears of every new layout of them.
#pragma once

#include "ui/HorizontalLayout.h"

class CListHeaderItemUI;

class CListHeaderUI : public CHorizontalLayoutUI {
 public:
  std::string GetClass() const override { return "ListHeader"; }
  static constexpr char kInterfaceName[] = "ListHeader";
  void* GetInterface(const std::string& name) override;
  CListHeaderItemUI* GetHeaderItem(int index) const;
  void SetPos(const RECT& rect) override;
};
