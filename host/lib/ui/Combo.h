// A drop-down list of texts with one selected item. A click drops the items
// down as a popup menu (through the menu backend) and selects the pick.
#pragma once

#include <string>
#include <vector>

#include "ui/Container.h"

class CComboUI : public CContainerUI {
 public:
  std::string GetClass() const override { return "Combo"; }
  static constexpr char kInterfaceName[] = "Combo";
  void* GetInterface(const std::string& name) override;

  // Adds an item with that text (a list label element).
  void AddItem(const std::string& text);
  int GetItemCount() const { return GetCount(); }
  std::string GetItemText(int index) const;
  int GetCurSel() const { return cur_sel_; }
  // Sends "itemselect" (wParam new index, lParam old) when the selection
  // changes.
  bool SelectItem(int index, bool send_notify = true);
  std::string GetText() const override;

  bool Remove(CControlUI* control) override;
  void RemoveAll() override;
  void SetAttribute(const std::string& name, const std::string& value) override;
  CControlUI* FindControlAt(POINT point) override;
  bool Activate() override;

 protected:
  CControlUI* Insert(std::unique_ptr<CControlUI> control, int index) override;
  // Items live in the drop-down, not in the combo's rectangle.
  void LayoutChildren() override {}
  void PaintText(ICanvas& canvas) override;
  void PaintChildren(ICanvas& canvas) override {}

 private:
  int cur_sel_ = -1;
  int pending_sel_ = -1;
};
