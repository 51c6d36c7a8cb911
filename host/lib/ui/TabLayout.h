// Pages stacked in one place, one shown at a time, selected by index or by
// the page's name.
#pragma once

#include <string>

#include "ui/Container.h"

class CTabLayoutUI : public CContainerUI {
 public:
  std::string GetClass() const override { return "TabLayout"; }
  static constexpr char kInterfaceName[] = "TabLayout";
  void* GetInterface(const std::string& name) override;

  bool Remove(CControlUI* control) override;
  void RemoveAll() override;

  int GetCurSel() const { return cur_sel_; }
  // Name of the selected page, "" when none.
  std::string GetCurSelName() const;
  bool SelectItem(int index);
  // False when no page has that name.
  bool SelectItem(const std::string& name);

  void SetAttribute(const std::string& name, const std::string& value) override;

 protected:
  CControlUI* Insert(std::unique_ptr<CControlUI> control, int index) override;
  // Every page gets the whole content rectangle.
  void LayoutChildren() override;

 private:
  void ShowOnly(int index);

  int cur_sel_ = -1;
};
