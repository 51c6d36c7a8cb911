/*
 * Keeps a list's rows, selection, checks and scroll position in step, and turns them into
 * rectangles, paint calls and notifications. The vectors items_, checked_ and is_selected_ run in
 * parallel by row index, while selected_ and hot_ hold indices that must shift whenever rows come
 * or go. Row geometry is computed from the index, the row height and scroll_, so hit tests and
 * painting need no stored positions. Events enter through FireItemEvent, which changes this state
 * and then calls out to hooks that may change the rows again. The header is owned separately and
 * is not one of the items.
 */
#include "ui/List.h"

#include <algorithm>
#include <cstdint>

#include "JxLib/Diagnostics.h"
#include "ui/Attributes.h"
#include "ui/Canvas.h"
#include "ui/LayoutMath.h"
#include "ui/ListElement.h"
#include "ui/ListHeader.h"
#include "ui/ListHeaderItem.h"
#include "ui/PaintManager.h"

namespace {

constexpr int kCheckSize = 12;
constexpr int kCheckIndent = 6;
constexpr DWORD kEditorBkColor = 0xFFFFFFFF;
constexpr UINT kEditorFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
// Enough for any test to see what one message repainted, bounded for a
// long-running app that repaints rows on every progress message.
constexpr size_t kMaxRecordedRows = 1024;

// Gives null for a control that is not a row. Insert and ResetRows put only rows into items_,
// which is why code that walks items_ uses the result unchecked.
CListElementUI* AsElement(CControlUI* control) {
  return ui::ControlAs<CListElementUI>(control);
}

}  // namespace

CListUI::CListUI() : header_(new CListHeaderUI()) { header_->SetParent(this); }

// The header is not among the container's items, so the list has to delete it here.
CListUI::~CListUI() {
  if (header_) {
    header_->SetParent(nullptr);
    delete header_;
  }
}

void* CListUI::GetInterface(const std::string& name) {
  if (name == kInterfaceName) return static_cast<CListUI*>(this);
  return CContainerUI::GetInterface(name);
}

const TListInfoUI* CListUI::GetListInfo() {
  // Rows ask for their columns several times each per frame; the columns
  // change only when the header or the list is laid out again.
  const RECT body = BodyRect();
  const int count = header_ ? header_->GetCount() : 0;
  // The stale flag is needed besides the two comparisons: dragging a column edge, for example,
  // changes neither the number of columns nor the body rectangle.
  if (!columns_stale_ && count == info_.nColumns && body == info_body_) return &info_;
  info_.nColumns = count;
  info_.rcColumn.assign(count, RECT{});
  for (int i = 0; i < count; ++i) {
    const RECT& item = header_->GetItemAt(i)->GetPos();
    // A column takes its left and right from the header item and its top and bottom from the body,
    // so it spans the area of the rows and not the header strip.
    info_.rcColumn[i] = RECT{item.left, body.top, item.right, body.bottom};
  }
  info_body_ = body;
  columns_stale_ = false;
  return &info_;
}

// Takes ownership of the new header and deletes the old one, so pointers to the old header or its
// items are dead afterwards. Null is accepted and leaves the list without a header.
CListHeaderUI* CListUI::SetHeader(std::unique_ptr<CListHeaderUI> header) {
  if (header_) {
    header_->SetParent(nullptr);
    delete header_;
  }
  header_ = header.release();
  if (header_) {
    header_->SetParent(this);
    header_->SetManager(manager_);
    // A new header can have as many items as the old one over the same body, which GetListInfo
    // could not tell apart without this flag.
    columns_stale_ = true;
  }
  RelayoutIfPlaced();
  return header_;
}

// Takes ownership in every case: a refused control is destroyed on return, and a header goes to
// SetHeader with the index ignored. Valid indices run from 0 to the row count, where the count
// itself appends.
CControlUI* CListUI::Insert(std::unique_ptr<CControlUI> control, int index) {
  if (!control) return nullptr;
  if (ui::ControlAs<CListHeaderUI>(control.get())) {
    return SetHeader(std::unique_ptr<CListHeaderUI>(static_cast<CListHeaderUI*>(control.release())));
  }
  if (!AsElement(control.get())) {
    JxLib::DiagnosticAssert("ListElement", "CListUI::Add " + control->GetClass());
    return nullptr;
  }
  if (index < 0 || index > GetCount()) return nullptr;
  CListElementUI* row = AsElement(control.release());
  AdoptRow(row, index);
  items_.insert(items_.begin() + index, row);
  checked_.insert(checked_.begin() + index, false);
  is_selected_.insert(is_selected_.begin() + index, false);
  // A row appended at the end shifts no index, so the walk over the selection is skipped.
  // Otherwise, inserting at 2 turns a selection of {1, 2, 5} into {1, 3, 6}.
  if (index < GetCount() - 1) {
    for (int& selected : selected_) {
      if (selected >= index) ++selected;
    }
  }
  if (hot_ >= index) ++hot_;
  // A row passes its own index to the list when it gets an event, so the stored index has to match
  // its place in items_.
  for (int i = index; i < GetCount(); ++i) AsElement(items_[i])->SetIndex(i);
  auto [first, last] = GetVisibleRange();
  // An insert below the view moves nothing on screen and costs no layout or repaint. One above the
  // view moves every row in view, hence the start at the larger of index and first.
  if (index < last) {
    for (int i = std::max(index, first); i < last; ++i) LayoutRow(i);
    Invalidate();
  }
  return row;
}

void CListUI::AdoptRow(CListElementUI* row, int index) {
  row->SetParent(this);
  row->SetManager(manager_);
  row->SetOwner(this);
  row->SetIndex(index);
}

// Hands the row back undeleted: Remove deletes it, Detach leaves it to its caller. The index must
// be valid, as nothing here checks it.
CControlUI* CListUI::TakeRow(int index) {
  CControlUI* row = items_[index];
  items_.erase(items_.begin() + index);
  checked_.erase(checked_.begin() + index);
  const bool was_selected = is_selected_[index];
  is_selected_.erase(is_selected_.begin() + index);
  // This looks for the old index, so it must run before the later indices are moved down. Taking
  // row 2 from a selection of {1, 2, 5} leaves {1, 4}.
  if (was_selected) selected_.erase(std::find(selected_.begin(), selected_.end(), index));
  if (index < GetCount()) {
    for (int& selected : selected_) {
      if (selected > index) --selected;
    }
  }
  if (hot_ == index) {
    hot_ = -1;
  } else if (hot_ > index) {
    --hot_;
  }
  for (int i = index; i < GetCount(); ++i) AsElement(items_[i])->SetIndex(i);
  row->SetParent(nullptr);
  AsElement(row)->SetOwner(nullptr);
  AfterRowsRemoved();
  return row;
}

void CListUI::AfterRowsRemoved() {
  if (editor_.IsOpen() && editor_.GetRow() >= GetCount()) editor_.Close();
  // Fewer rows can put the old position past the end. It is clamped before the layout because the
  // visible range is derived from it.
  scroll_ = std::min(scroll_, MaxScroll());
  LayoutVisibleRows();
  Invalidate();
}

void CListUI::RemoveRowsFrom(int first) {
  // RemoveLast passes -1 for an empty list; this makes it 0, and the next test then returns.
  first = std::max(first, 0);
  if (first >= GetCount()) return;
  // The pointers are copied out so that the row vectors, the selection and the hot row already
  // describe the shorter list when the first row is deleted.
  std::vector<CControlUI*> removed(items_.begin() + first, items_.end());
  items_.resize(first);
  checked_.resize(first);
  is_selected_.resize(first);
  std::erase_if(selected_, [first](int selected) { return selected >= first; });
  if (hot_ >= first) hot_ = -1;
  for (CControlUI* row : removed) {
    row->SetParent(nullptr);
    AsElement(row)->SetOwner(nullptr);
    delete row;
  }
  AfterRowsRemoved();
}

void CListUI::ResetRows(int count) {
  count = std::max(count, 0);
  // The flags are cleared by walking selected_, so this has to come before selected_ is emptied.
  // The resize further down keeps old flags and relies on their being false by then.
  ClearSelectionFlags();
  selected_.clear();
  hot_ = -1;
  editor_.Close();
  if (count < GetCount()) {
    RemoveRowsFrom(count);
  } else {
    // No reserve: a list that grows by one row per insert must keep the
    // vector's doubling.
    for (int i = GetCount(); i < count; ++i) {
      auto* row = new CListElementUI();
      // Rows are added directly and not through Insert, which would lay out and repaint after each
      // one; a single pass at the end does both.
      AdoptRow(row, i);
      items_.push_back(row);
    }
  }
  checked_.assign(count, false);
  is_selected_.resize(count);
  scroll_ = std::min(scroll_, MaxScroll());
  LayoutVisibleRows();
  Invalidate();
}

// Costs as much as the number of selected rows, not the number of rows. It needs selected_ intact,
// with each entry a valid index.
void CListUI::ClearSelectionFlags() {
  for (int selected : selected_) is_selected_[selected] = false;
}

bool CListUI::Remove(CControlUI* control) {
  int index = GetItemIndex(control);
  if (index < 0) return false;
  delete TakeRow(index);
  return true;
}

bool CListUI::Detach(CControlUI* control) {
  // The null test keeps a null argument from matching a list that has no header. A detached header
  // or row is not deleted and belongs to the caller.
  if (control && control == header_) {
    header_->SetParent(nullptr);
    header_ = nullptr;
    columns_stale_ = true;
    RelayoutIfPlaced();
    return true;
  }
  int index = GetItemIndex(control);
  if (index < 0) return false;
  TakeRow(index);
  return true;
}

void CListUI::RemoveAll() {
  CContainerUI::RemoveAll();
  checked_.clear();
  is_selected_.clear();
  selected_.clear();
  hot_ = -1;
  editor_.Close();
  // The scroll position stays, so that a list refilled in place keeps its view.
}

void CListUI::RemoveLast() { RemoveRowsFrom(GetCount() - 1); }

RECT CListUI::GetItemRect(int index) const {
  RECT body = BodyRect();
  // The product of index and height can exceed int, so the sum is made in 64 bits and clamped.
  // With the body at 26, a height of 45 and a scroll of 50, row 3 starts at 26 + 135 - 50 = 111.
  const int top = ClampToInt(std::int64_t{body.top} + std::int64_t{index} * item_height_ - scroll_);
  return RECT{body.left, top, body.right, ui::AddClamped(top, item_height_)};
}

RECT CListUI::GetItemCheckRect(int index) const {
  RECT row = GetItemRect(index);
  // Centres the box in the row: a height of 45 gives (45 - 12) / 2 = 16 pixels above it.
  const int top = ui::AddClamped(row.top, ui::SubClamped(item_height_, kCheckSize) / 2);
  const int left = ui::AddClamped(row.left, kCheckIndent);
  return RECT{left, top, ui::AddClamped(left, kCheckSize), ui::AddClamped(top, kCheckSize)};
}

int CListUI::HitTestRow(POINT point) const {
  RECT body = BodyRect();
  if (item_height_ <= 0 || !PtInRect(body, point)) return -1;
  // Inverse of GetItemRect. With the body at 26, a height of 45 and a scroll of 50, y = 100 gives
  // 124 / 45 = row 2. The body test above rules out a negative offset, and points below the last
  // row give -1.
  const std::int64_t row = (std::int64_t{point.y} - body.top + scroll_) / item_height_;
  return row < GetCount() ? static_cast<int>(row) : -1;
}

int CListUI::HitTestColumn(POINT point) {
  const TListInfoUI* info = GetListInfo();
  for (int i = 0; i < info->nColumns; ++i) {
    const RECT& column = info->rcColumn[i];
    // The right edge is exclusive, so a point on the border of two adjoining columns belongs to
    // the right-hand one.
    if (point.x >= column.left && point.x < column.right) return i;
  }
  return -1;
}

// The current row is the one selected last, not the one with the highest index.
int CListUI::GetCurSel() const { return selected_.empty() ? -1 : selected_.back(); }

bool CListUI::IsSelected(int index) const {
  return index >= 0 && index < static_cast<int>(is_selected_.size()) && is_selected_[index];
}

bool CListUI::SelectItem(int index, bool send_notify) {
  if (index < 0 || index >= GetCount()) return false;
  // Selecting the row that is already the whole selection succeeds without a repaint or a message.
  if (selected_.size() == 1 && selected_.front() == index) return true;
  // The previous current row is read before the selection changes, as the message carries it in
  // lParam; it is -1 when nothing was selected.
  int old = GetCurSel();
  for (int selected : selected_) InvalidateRow(selected);
  ClearSelectionFlags();
  selected_.assign(1, index);
  is_selected_[index] = true;
  InvalidateRow(index);
  if (send_notify) SendNotify("itemselect", static_cast<WPARAM>(index), old);
  return true;
}

bool CListUI::SelectMultiItem(int index, bool send_notify) {
  if (!multi_select_) return SelectItem(index, send_notify);
  if (index < 0 || index >= GetCount()) return false;
  // A row already selected keeps its place in the order, so it does not become the current row and
  // no message is sent.
  if (IsSelected(index)) return true;
  int old = GetCurSel();
  selected_.push_back(index);
  is_selected_[index] = true;
  InvalidateRow(index);
  if (send_notify) SendNotify("itemselect", static_cast<WPARAM>(index), old);
  return true;
}

void CListUI::SetSelectedIndices(const std::vector<int>& indices, bool send_notify) {
  int old = GetCurSel();
  UnSelectAllItems();
  for (int index : indices) {
    // The flag doubles as the duplicate test. With ten rows and multi-selection, {3, 3, 99, 1}
    // selects 3 and 1, making 1 current; with single selection the loop stops after 3.
    if (index < 0 || index >= GetCount() || is_selected_[index]) continue;
    is_selected_[index] = true;
    selected_.push_back(index);
    InvalidateRow(index);
    if (!multi_select_) break;
  }
  // At most one message goes out however many rows were selected, and none when the selection ends
  // up empty.
  if (send_notify && !selected_.empty()) {
    SendNotify("itemselect", static_cast<WPARAM>(GetCurSel()), old);
  }
}

void CListUI::UnSelectAllItems() {
  for (int selected : selected_) InvalidateRow(selected);
  ClearSelectionFlags();
  selected_.clear();
}

void CListUI::SetHotIndex(int index) {
  // Any index out of range means no hot row. InvalidateRow ignores -1, so neither call below needs
  // a test.
  if (index < -1 || index >= GetCount()) index = -1;
  if (hot_ == index) return;
  InvalidateRow(hot_);
  hot_ = index;
  InvalidateRow(hot_);
}

void CListUI::SetShowCheckBox(bool show) {
  if (show_check_ == show) return;
  show_check_ = show;
  Invalidate();
}

// Changes the flag without a message; ClickItemCheck is the variant that notifies.
void CListUI::SetItemCheck(int index, bool checked) {
  if (index < 0 || index >= GetCount() || checked_[index] == checked) return;
  checked_[index] = checked;
  InvalidateRow(index);
}

bool CListUI::GetItemCheck(int index) const {
  return index >= 0 && index < GetCount() && checked_[index];
}

void CListUI::SetAllItemsCheck(bool checked) {
  checked_.assign(GetCount(), checked);
  Invalidate();
}

void CListUI::ClickItemCheck(int index) {
  if (index < 0 || index >= GetCount()) return;
  bool checked = !checked_[index];
  // The flag is stored before the message goes out, so a handler that asks for the check gets the
  // new value.
  checked_[index] = checked;
  InvalidateRow(index);
  SendNotify("itemcheck", checked ? 1 : 0, index);
}

void CListUI::SetHeaderCheck(bool checked) {
  if (CListHeaderItemUI* item = header_ ? header_->GetHeaderItem(0) : nullptr) {
    item->SetCheck(checked);
  }
}

bool CListUI::GetHeaderCheck() const {
  CListHeaderItemUI* item = header_ ? header_->GetHeaderItem(0) : nullptr;
  return item && item->GetCheck();
}

void CListUI::SetHeaderCheckVisible(bool visible) {
  if (CListHeaderItemUI* item = header_ ? header_->GetHeaderItem(0) : nullptr) {
    item->SetShowCheckBox(visible);
    item->Invalidate();
  }
}

void CListUI::SetScrollPos(int pixels) {
  // Rows scrolled into view have no current rectangle until they are laid out, which is why a
  // changed position is followed by a layout and not just a repaint.
  int scroll = std::clamp(pixels, 0, MaxScroll());
  if (scroll == scroll_) return;
  scroll_ = scroll;
  LayoutVisibleRows();
  Invalidate();
}

void CListUI::EnsureVisible(int index) {
  if (index < 0 || index >= GetCount()) return;
  RECT body = BodyRect();
  RECT row = GetItemRect(index);
  if (row.top < body.top) {
    // Scrolls by just the distance the row sticks out. With a body from 26 to 226, a height of 45
    // and no scroll, row 5 ends at 296, so the position becomes 296 - 226 = 70.
    SetScrollPos(ClampToInt(std::int64_t{scroll_} - body.top + row.top));
  } else if (row.bottom > body.bottom) {
    SetScrollPos(ClampToInt(std::int64_t{scroll_} + row.bottom - body.bottom));
  }
}

std::pair<int, int> CListUI::GetVisibleRange() const {
  int height = RectHeight(BodyRect());
  if (item_height_ <= 0 || height <= 0) return {0, 0};
  int first = std::min(scroll_ / item_height_, GetCount());
  // Rounds up so that a partly visible last row counts. A scroll of 50, a view of 200 and a height
  // of 45 give first = 1 and end = 294 / 45 = 6, that is rows 1 to 5.
  const std::int64_t end = (std::int64_t{scroll_} + height + item_height_ - 1) / item_height_;
  int last = static_cast<int>(std::min<std::int64_t>(end, GetCount()));
  return {first, last};
}

void CListUI::InvalidateItem(int index) {
  if (index < 0 || index >= GetCount()) return;
  if (invalidated_rows_.size() >= kMaxRecordedRows) {
    // Dropping the older half at once, and not one entry per call, spreads the cost of moving the
    // rest over many calls.
    invalidated_rows_.erase(invalidated_rows_.begin(),
                            invalidated_rows_.begin() + kMaxRecordedRows / 2);
  }
  invalidated_rows_.push_back(index);
  InvalidateRow(index);
}

void CListUI::InvalidateRow(int index) {
  if (!manager_ || index < 0 || index >= GetCount()) return;
  auto [first, last] = GetVisibleRange();
  if (index < first || index >= last) return;
  RECT row = GetItemRect(index);
  RECT body = BodyRect();
  // The rectangle is cut to the body, so a row partly scrolled under the header does not cause the
  // header to be repainted.
  manager_->Invalidate(RECT{row.left, std::max(row.top, body.top), row.right,
                            std::min(row.bottom, body.bottom)});
}

// The event is taken by value, so setting pSender leaves the caller's event as it was. The row is
// looked up again after each step that can run outside code, since the old pointer may be deleted
// by then.
void CListUI::FireItemEvent(int index, TEventUI event) {
  CListElementUI* row = AsElement(GetItemAt(index));
  if (!row) return;
  event.pSender = row;
  if (events_) events_->OnItemEventBefore(row, event);
  // The hook may have rebuilt the rows.
  row = AsElement(GetItemAt(index));
  if (!row) return;
  switch (event.Type) {
    case UIEVENT_MOUSEMOVE:
      SetHotIndex(index);
      break;
    case UIEVENT_MOUSELEAVE:
      // Another row may have become hot before this leave arrives, and its highlight must stay.
      if (hot_ == index) SetHotIndex(-1);
      break;
    case UIEVENT_BUTTONDOWN:
      // A press on the check box toggles it and leaves the selection alone.
      if (show_check_ && PtInRect(GetItemCheckRect(index), event.ptMouse)) {
        ClickItemCheck(index);
      } else if (!IsSelected(index)) {
        SelectItem(index);
      }
      break;
    case UIEVENT_RBUTTONDOWN: {
      // A right press inside a multi-selection keeps all of it, so the menu can apply to every
      // selected row.
      if (!IsSelected(index)) SelectItem(index);
      if (!manager_) break;
      TNotifyUI msg;
      msg.sType = "menu";
      msg.pSender = this;
      msg.wParam = static_cast<WPARAM>(index);
      msg.ptMouse = event.ptMouse;
      manager_->SendNotify(msg);
      break;
    }
    default:
      break;
  }
  row = AsElement(GetItemAt(index));
  if (row && events_) events_->OnItemEvent(row, event);
}

std::string CListUI::GetItemToolTip(int index, POINT point) {
  CListElementUI* row = AsElement(GetItemAt(index));
  return row && events_ ? events_->GetItemToolTip(row, point) : std::string();
}

void CListUI::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "itemheight") {
    // The current height is the fallback handed to the parser.
    SetItemHeight(ui::ParseInt(value, item_height_));
  } else if (name == "headerheight") {
    header_height_ = ui::ParseInt(value, header_height_);
  } else if (name == "multiselect") {
    SetMultiSelect(ui::ParseBool(value));
  } else if (name == "showcheckbox") {
    SetShowCheckBox(ui::ParseBool(value));
  } else if (name == "header") {
    if (header_) header_->SetVisible(value != "hidden");
  } else if (name == "itemselectedbkcolor" || name == "selectedbkcolor") {
    SetSelectedItemBkColor(ui::ParseColor(value));
  } else if (name == "itemhotbkcolor" || name == "hotbkcolor") {
    SetHotItemBkColor(ui::ParseColor(value));
  } else if (name == "itemtextcolor") {
    SetItemTextColor(ui::ParseColor(value));
  } else if (name == "itemselectedtextcolor") {
    SetSelectedItemTextColor(ui::ParseColor(value));
  } else {
    CContainerUI::SetAttribute(name, value);
  }
}

void CListUI::SetManager(CPaintManagerUI* manager) {
  CContainerUI::SetManager(manager);
  // The header is not among the container's items, so it is given the manager separately.
  if (header_) header_->SetManager(manager);
}

CControlUI* CListUI::FindControlAt(POINT point) {
  if (!visible_ || !PtInRect(pos_, point)) return nullptr;
  if (header_ && header_->IsOwnVisible()) {
    if (CControlUI* found = header_->FindControlAt(point)) return found;
  }
  int row = HitTestRow(point);
  // The row comes from arithmetic and not from asking each one, whose rectangle may be out of date
  // when it is out of view.
  return row >= 0 ? items_[row] : this;
}

CControlUI* CListUI::FindControl(const std::string& name) {
  if (CControlUI* self = CControlUI::FindControl(name)) return self;
  return header_ && !name.empty() ? header_->FindControl(name) : nullptr;
}

void CListUI::LayoutChildren() {
  RECT content = ContentRect();
  if (header_ && header_->IsOwnVisible()) {
    header_->SetPos(
        RECT{content.left, content.top, content.right, ui::AddClamped(content.top, HeaderHeight())});
  }
  // A taller body or fewer rows lower the limit, so the position is brought back into range before
  // the visible rows are worked out.
  scroll_ = std::min(scroll_, MaxScroll());
  LayoutVisibleRows();
}

void CListUI::PaintChildren(ICanvas& canvas) {
  if (header_ && header_->IsOwnVisible() && (!manager_ || manager_->NeedsPaint(header_->GetPos()))) {
    header_->DoPaint(canvas);
  }
  RECT body = BodyRect();
  // The first and last rows in view can stick out of the body; the clip keeps them off the header,
  // which is painted before it is set.
  canvas.PushClip(body);
  auto [first, last] = GetVisibleRange();
  for (int i = first; i < last; ++i) {
    if (!manager_ || manager_->NeedsPaint(GetItemRect(i))) PaintRow(canvas, i);
  }
  canvas.PopClip();
}

void CListUI::PaintRow(ICanvas& canvas, int index) {
  RECT row = GetItemRect(index);
  // A colour of 0 means no fill, so a selected row without a selection colour can still show the
  // hot one.
  if (IsSelected(index) && selected_bk_ != 0) {
    canvas.FillRect(row, selected_bk_);
  } else if (index == hot_ && hot_bk_ != 0) {
    canvas.FillRect(row, hot_bk_);
  }
  if (show_check_) {
    canvas.DrawImage(checked_[index] ? kCheckedImage : kCheckImage, GetItemCheckRect(index));
  }
  if (render_) render_->DrawItem(canvas, row, AsElement(items_[index]));
  if (editor_.IsOpen() && editor_.GetRow() == index) {
    const TListInfoUI* info = GetListInfo();
    int column = editor_.GetColumn();
    // The editor's column may no longer exist if the header changed while it was open. The cell is
    // painted last, over what the render callback drew.
    if (column >= 0 && column < info->nColumns) {
      RECT cell{info->rcColumn[column].left, row.top, info->rcColumn[column].right, row.bottom};
      canvas.FillRect(cell, kEditorBkColor);
      canvas.DrawText(editor_.GetText(), cell, font_, info_.dwTextColor, kEditorFormat);
    }
  }
}

RECT CListUI::BodyRect() const {
  // The top is held at the bottom edge when the header is taller than the content, which gives an
  // empty body and not an inverted one.
  RECT body = ContentRect();
  if (header_ && header_->IsOwnVisible())
    body.top = std::min(body.bottom, ui::AddClamped(body.top, HeaderHeight()));
  return body;
}

int CListUI::HeaderHeight() const {
  // A fixed height set on the header itself wins over the list's "headerheight".
  return header_ && header_->GetFixedHeight() > 0 ? header_->GetFixedHeight() : header_height_;
}

int CListUI::MaxScroll() const {
  // Ten rows of 45 in a view of 200 allow 450 - 200 = 250 pixels; rows that all fit give 0.
  return ClampToInt(std::max<std::int64_t>(
      0, std::int64_t{GetCount()} * item_height_ - RectHeight(BodyRect())));
}

void CListUI::LayoutRow(int index) { items_[index]->SetPos(GetItemRect(index)); }

void CListUI::LayoutVisibleRows() {
  auto [first, last] = GetVisibleRange();
  for (int i = first; i < last; ++i) LayoutRow(i);
}
