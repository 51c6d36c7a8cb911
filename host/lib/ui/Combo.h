// A drop-down list of texts with one selected item. A press opens the items
// in a drop-down window under the combo (CComboWnd) and a second press closes
// it; a press on an item selects it. When the combo has the focus, the up and
// down arrows and the wheel step through the items. A disabled combo takes
// no input and is drawn greyed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Container.h"

class CComboWnd;

class CComboUI : public CContainerUI {
 public:
  CComboUI();
  ~CComboUI() override;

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
  // Selects the item `delta` places on, stopping at the first and the last.
  void Step(int delta);
  std::string GetText() const override;

  bool IsDropDownOpen() const;
  // The open drop-down, or null.
  CComboWnd* GetDropDown() const;
  void CloseDropDown();

  bool Remove(CControlUI* control) override;
  void RemoveAll() override;
  void SetAttribute(const std::string& name, const std::string& value) override;
  CControlUI* FindControlAt(POINT point) override;
  void SetEnabled(bool enabled) override;
  void DoEvent(TEventUI& event) override;
  // Opens the drop-down.
  bool Activate() override;

 protected:
  CControlUI* Insert(std::unique_ptr<CControlUI> control, int index) override;
  // Items live in the drop-down, not in the combo's rectangle.
  void LayoutChildren() override {}
  // The frame, the face and the arrow.
  void PaintStatusImage(ICanvas& canvas) override;
  void PaintText(ICanvas& canvas) override;
  void PaintChildren(ICanvas& canvas) override {}

 private:
  int cur_sel_ = -1;
  int pending_sel_ = -1;
  // Kept after it closes, until the next opening or the combo goes.
  std::unique_ptr<CComboWnd> drop_down_;
};
