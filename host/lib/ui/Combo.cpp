/*
 * Keeps child controls as the choices, tracks the selected one by index, and draws only the closed
 * box with the selected text. Steps by key or wheel and presses in the drop-down all go through
 * SelectItem, where "itemselect" is sent. Inserting and removing items adjust the index so that it
 * stays on the same item. Activate builds a new CComboWnd for each opening, and that window reads
 * the items and the selection back from here.
 */
#include "ui/Combo.h"

#include <algorithm>
#include <memory>

#include "ui/Attributes.h"
#include "ui/Canvas.h"
#include "ui/ComboWnd.h"
#include "ui/LayoutMath.h"
#include "ui/ListElement.h"
#include "ui/PaintManager.h"

namespace {

constexpr DWORD kTextColor = 0xFF000000;
constexpr DWORD kDisabledTextColor = 0xFF999999;
constexpr DWORD kBorderColor = 0xFF7A7A7A;
constexpr DWORD kDisabledBorderColor = 0xFFBFBFBF;
constexpr DWORD kFaceColor = 0xFFFFFFFF;
constexpr DWORD kDisabledFaceColor = 0xFFF0F0F0;
constexpr UINT kTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr int kTextIndent = 4;
constexpr int kBorder = 1;
// The arrow's box at the right end, and the arrow: a triangle of rows that
// narrow by two pixels, pointing down.
constexpr int kArrowBoxWidth = 16;
constexpr int kArrowRows = 4;

}  // namespace

CComboUI::CComboUI() = default;

// Out of line: the drop-down's type is complete here.
CComboUI::~CComboUI() = default;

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
  // Items at or after the insertion point move up by one, so the index follows: with item 2
  // selected, an insert at 1 makes it 3. No selection (-1) stays as it is.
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
  if (index < 0 || index >= GetCount()) return false;
  // Choosing the selected item again succeeds without a repaint or a notification, so stepping
  // against either end stays silent.
  if (index == cur_sel_) return true;
  int old = cur_sel_;
  cur_sel_ = index;
  Invalidate();
  if (send_notify) SendNotify("itemselect", static_cast<WPARAM>(index), old);
  return true;
}

std::string CComboUI::GetText() const { return GetItemText(cur_sel_); }

bool CComboUI::Remove(CControlUI* control) {
  // Looked up before the base deletes the control. Removing the selected item leaves no selection
  // rather than moving to a neighbour, and no "itemselect" is sent.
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
    // An index without an item is kept for Insert: "2" on an empty combo takes effect when the
    // third item is added. Malformed text gives -1, which Insert ignores.
    if (!SelectItem(index, false)) pending_sel_ = index;
  } else {
    CContainerUI::SetAttribute(name, value);
  }
}

CControlUI* CComboUI::FindControlAt(POINT point) {
  return visible_ && PtInRect(pos_, point) ? this : nullptr;
}

void CComboUI::Step(int delta) {
  if (GetCount() == 0) return;
  // Without a selection the start lies just outside the list, so a step down lands on item 0 and a
  // step up on the last one: with 5 items, 5 - 1 = 4.
  const int from = cur_sel_ < 0 ? (delta > 0 ? -1 : GetCount()) : cur_sel_;
  SelectItem(std::clamp(from + delta, 0, GetCount() - 1));
}

// The object outlives its window, so a non-null pointer alone does not mean that the list is
// showing.
bool CComboUI::IsDropDownOpen() const { return drop_down_ && drop_down_->IsOpen(); }

CComboWnd* CComboUI::GetDropDown() const { return IsDropDownOpen() ? drop_down_.get() : nullptr; }

void CComboUI::CloseDropDown() {
  if (drop_down_) drop_down_->CloseDropDown();
}

void CComboUI::SetEnabled(bool enabled) {
  if (!enabled) CloseDropDown();
  CContainerUI::SetEnabled(enabled);
}

void CComboUI::DoEvent(TEventUI& event) {
  if (!IsVisible() || !IsEnabled()) return;
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      SetFocus();
      if (IsDropDownOpen()) {
        CloseDropDown();
      } else {
        Activate();
      }
      break;
    case UIEVENT_KEYDOWN:
      if (event.chKey == VK_UP || event.chKey == VK_DOWN) Step(event.chKey == VK_UP ? -1 : 1);
      break;
    case UIEVENT_SCROLLWHEEL:
      if (IsFocused() && event.lParam != 0) Step(event.lParam > 0 ? 1 : -1);
      break;
    default:
      break;
  }
}

bool CComboUI::Activate() {
  if (!CControlUI::Activate()) return false;
  if (GetCount() == 0 || IsDropDownOpen()) return true;
  // Replaces the object left from the previous opening; the check above keeps an open drop-down
  // from being destroyed here.
  drop_down_ = std::make_unique<CComboWnd>(this);
  drop_down_->Open();
  return true;
}

void CComboUI::PaintStatusImage(ICanvas& canvas) {
  const bool enabled = IsEnabled();
  canvas.FillRect(pos_, enabled ? kBorderColor : kDisabledBorderColor);
  const RECT face = ui::DeflateRect(pos_, RECT{kBorder, kBorder, kBorder, kBorder});
  canvas.FillRect(face, enabled ? kFaceColor : kDisabledFaceColor);
  // Clamped, as a skin may place the combo at the limits of int.
  const int center_x = ui::SubClamped(face.right, kArrowBoxWidth / 2);
  const int top = ui::AddClamped(pos_.top, (RectHeight(pos_) - kArrowRows) / 2);
  const DWORD arrow = enabled ? kTextColor : kDisabledTextColor;
  for (int row = 0; row < kArrowRows; ++row) {
    // Half the row's width: 4, 3, 2, 1 from the top, which gives rows 8, 6, 4 and 2 pixels wide.
    const int half = kArrowRows - row;
    const int y = ui::AddClamped(top, row);
    canvas.FillRect(RECT{ui::SubClamped(center_x, half), y, ui::AddClamped(center_x, half),
                         ui::AddClamped(y, 1)},
                    arrow);
  }
}

void CComboUI::PaintText(ICanvas& canvas) {
  std::string text = GetText();
  if (text.empty()) return;
  const RECT rect = ui::DeflateRect(pos_, RECT{kTextIndent, 0, kTextIndent + kArrowBoxWidth, 0});
  // A text colour of 0 counts as unset, and the disabled colour overrides a colour set by the
  // skin.
  DWORD color = text_color_ != 0 ? text_color_ : kTextColor;
  if (!IsEnabled()) color = kDisabledTextColor;
  canvas.DrawText(text, rect, font_, color, kTextFormat);
}
