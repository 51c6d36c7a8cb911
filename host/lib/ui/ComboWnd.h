// The drop-down of a combo box: a popup window under the combo, owned by the
// combo's window, that lists the combo's items with the selected one in view.
// A press on an item selects it and closes the drop-down; Escape and Enter
// close it, the arrows step through the items, the wheel scrolls the list.
// The window is shown like any other window of the toolkit.
#pragma once

#include <string>

#include "ui/JxBaseDialog.h"
#include "ui/UIDefs.h"

class CComboUI;
class CListUI;

class CComboWnd : public CJxBaseDialog, public IListRenderCallbackUI, public IListEventCallbackUI {
 public:
  static constexpr int kItemHeight = 20;
  static constexpr int kMaxVisibleItems = 8;

  explicit CComboWnd(CComboUI* owner);
  ~CComboWnd() override;

  std::string GetWindowClassName() const override { return "ComboWnd"; }
  // Creates and shows the window below the combo (above it where the work
  // area ends); false when the combo has no window.
  bool Open();
  bool IsOpen() const;
  // Closes at once, giving the activation back to the combo's window.
  void CloseDropDown();
  CComboUI* GetOwner() const { return owner_; }
  CListUI* GetList() const { return list_; }

  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  // IListRenderCallbackUI:
  void DrawItem(ICanvas& canvas, const RECT& row, CListElementUI* item) override;
  // IListEventCallbackUI:
  void OnItemEvent(CListElementUI* item, const TEventUI& event) override;

 protected:
  // Builds the list from the combo's items instead of loading a skin.
  LRESULT OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;

 private:
  // Where the window goes on the screen.
  RECT PlaceUnderOwner() const;
  void Step(int delta);

  CComboUI* owner_;
  CListUI* list_ = nullptr;
};
