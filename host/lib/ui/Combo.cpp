/*
 * Stores its items as child controls that are neither laid out nor painted in the combo, and
 * tracks the selected one by index. Inserting and removing shift that index so that it stays on
 * the same item, and -1 means no selection. A click copies the item texts into a temporary popup
 * menu and feeds the pick back through SelectItem. The text shown is that of the selected item.
 */
#include "ui/Combo.h"

#include <memory>

#include "os/Window.h"
#include "ui/Attributes.h"
#include "ui/Canvas.h"
#include "ui/LayoutMath.h"
#include "ui/ListElement.h"
#include "ui/Menu.h"
#include "ui/PaintManager.h"

namespace {

constexpr DWORD kTextColor = 0xFF000000;
constexpr UINT kTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr int kTextIndent = 4;

}  // namespace

void* CComboUI::GetInterface(const std::string& name) {
  if (name == kInterfaceName) return static_cast<CComboUI*>(this);
  return CContainerUI::GetInterface(name);
}

void CComboUI::AddItem(const std::string& text) {
  auto item = std::make_unique<CListLabelElementUI>();
  item->SetText(text);
  Add(std::move(item));
}

CControlUI* CComboUI::Insert(std::unique_ptr<CControlUI> control, int index) {
  CControlUI* added = CContainerUI::Insert(std::move(control), index);
  if (!added) return nullptr;
  // Items from the insertion point on move up by one: with item 2 selected, inserting at 1 makes
  // it 3. An empty selection of -1 is below any valid index and stays.
  if (cur_sel_ >= index) ++cur_sel_;
  // A "selectedid" met before the items selects once that item exists.
  if (pending_sel_ >= 0 && pending_sel_ < GetCount()) {
    SelectItem(pending_sel_, false);
    pending_sel_ = -1;
  }
  return added;
}

std::string CComboUI::GetItemText(int index) const {
  CControlUI* item = GetItemAt(index);
  return item ? item->GetText() : std::string();
}

bool CComboUI::SelectItem(int index, bool send_notify) {
  // A bad index leaves the selection as it was. Choosing the current item again succeeds without a
  // notification.
  if (index < 0 || index >= GetCount()) return false;
  if (index == cur_sel_) return true;
  int old = cur_sel_;
  cur_sel_ = index;
  Invalidate();
  if (send_notify) SendNotify("itemselect", static_cast<WPARAM>(index), old);
  return true;
}

std::string CComboUI::GetText() const { return GetItemText(cur_sel_); }

bool CComboUI::Remove(CControlUI* control) {
  // Looked up before the base deletes the control. For a stranger this is -1, but then the base
  // returns false and the selection is not touched.
  int index = GetItemIndex(control);
  if (!CContainerUI::Remove(control)) return false;
  if (index == cur_sel_) {
    cur_sel_ = -1;
  } else if (index < cur_sel_) {
    --cur_sel_;
  }
  return true;
}

void CComboUI::RemoveAll() {
  CContainerUI::RemoveAll();
  cur_sel_ = -1;
}

void CComboUI::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "selectedid") {
    int index = ui::ParseInt(value, -1);
    // Kept for Insert to retry as items arrive. A negative index is never retried, since Insert
    // checks for that.
    if (!SelectItem(index, false)) pending_sel_ = index;
  } else {
    CContainerUI::SetAttribute(name, value);
  }
}

// Answers for the whole rectangle, so that items are never hit by the pointer.
CControlUI* CComboUI::FindControlAt(POINT point) {
  return visible_ && PtInRect(pos_, point) ? this : nullptr;
}

bool CComboUI::Activate() {
  if (!CControlUI::Activate()) return false;
  if (GetCount() == 0) return true;
  CMenuUI menu;
  // Menu ids start at 1 because a result of 0 or less counts as no pick; id 1 becomes item 0
  // below.
  for (int i = 0; i < GetCount(); ++i) menu.AddItem(i + 1, GetItemText(i));
  RECT window{};
  HWND hwnd = manager_ ? manager_->GetPaintWindow() : nullptr;
  if (hwnd) GetWindowRect(hwnd, &window);
  int chosen = menu.TrackPopupMenu(
      hwnd, POINT{ui::AddClamped(window.left, pos_.left), ui::AddClamped(window.top, pos_.bottom)});
  if (chosen > 0) SelectItem(chosen - 1);
  return true;
}

void CComboUI::PaintText(ICanvas& canvas) {
  std::string text = GetText();
  if (text.empty()) return;
  const RECT rect = ui::DeflateRect(pos_, RECT{kTextIndent, 0, kTextIndent, 0});
  canvas.DrawText(text, rect, font_, text_color_ != 0 ? text_color_ : kTextColor, kTextFormat);
}
