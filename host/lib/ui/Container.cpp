/*
 * Owns child controls through raw pointers in items_, whose order is the order of layout and
 * painting; hit tests walk it backwards. Inserting hands a child its parent and manager, and
 * removing unlinks it before it is deleted. Layout runs top down: SetPos stores the rectangle and
 * then has LayoutChildren call SetPos on the children, which repeats this for nested containers.
 * Changes to the item list trigger a new layout only once the container has a size.
 */
#include "ui/Container.h"

#include <algorithm>
#include <cstdint>

#include "ui/Attributes.h"
#include "ui/Canvas.h"
#include "ui/PaintManager.h"
#include "ui/LayoutMath.h"

CContainerUI::~CContainerUI() {
  std::vector<CControlUI*> items;
  // Emptying items_ first means that code run by a child's destructor finds no half-deleted list.
  items.swap(items_);
  for (CControlUI* item : items) {
    // With the parent cleared, the child's destructor does not call Detach on this container while
    // it is being destroyed.
    item->SetParent(nullptr);
    delete item;
  }
}

void* CContainerUI::GetInterface(const std::string& name) {
  if (name == kInterfaceName) return static_cast<CContainerUI*>(this);
  return CControlUI::GetInterface(name);
}

CControlUI* CContainerUI::Insert(std::unique_ptr<CControlUI> control, int index) {
  // On refusal the unique_ptr still owns the control and deletes it on return. An index equal to
  // the count appends.
  if (!control || index < 0 || index > GetCount()) return nullptr;
  CControlUI* added = control.release();
  added->SetParent(this);
  added->SetManager(manager_);
  items_.insert(items_.begin() + index, added);
  RelayoutIfPlaced();
  return added;
}

bool CContainerUI::Remove(CControlUI* control) {
  // Detach clears the parent, so the control's destructor does not detach a second time. It also
  // guards the delete: a control that is not a child here is left alone.
  if (!Detach(control)) return false;
  delete control;
  return true;
}

bool CContainerUI::Detach(CControlUI* control) {
  auto it = std::find(items_.begin(), items_.end(), control);
  if (it == items_.end()) return false;
  items_.erase(it);
  control->SetParent(nullptr);
  Invalidate();
  RelayoutIfPlaced();
  return true;
}

void CContainerUI::RemoveAll() {
  std::vector<CControlUI*> items;
  items.swap(items_);
  for (CControlUI* item : items) {
    item->SetParent(nullptr);
    delete item;
  }
  Invalidate();
}

CControlUI* CContainerUI::GetItemAt(int index) const {
  return index >= 0 && index < GetCount() ? items_[index] : nullptr;
}

int CContainerUI::GetItemIndex(CControlUI* control) const {
  auto it = std::find(items_.begin(), items_.end(), control);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void CContainerUI::SetPos(const RECT& rect) {
  bool resized = UpdatePos(rect);
  // Runs even when the rectangle is unchanged, because Relayout passes the current one to place
  // children whose own sizes or visibility changed.
  LayoutChildren();
  if (resized) SendNotify("size");
}

void CContainerUI::LayoutChildren() {
  RECT content = ContentRect();
  for (CControlUI* child : items_) {
    if (child->IsFloat()) {
      PlaceFloat(child);
      continue;
    }
    // Hidden children keep their old rectangle and take no part in the layout.
    if (!child->IsOwnVisible()) continue;
    RECT place = ui::DeflateRect(content, child->GetPadding());
    // A fixed size moves only the far edge: with content from 0 to 200, left padding 10 and width
    // 50, the child spans 10 to 60. Without one the child fills the padded content.
    if (child->GetFixedWidth() > 0) place.right = ui::AddClamped(place.left, child->GetFixedWidth());
    if (child->GetFixedHeight() > 0) place.bottom = ui::AddClamped(place.top, child->GetFixedHeight());
    child->SetPos(place);
  }
}

void CContainerUI::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "inset") {
    SetInset(ui::ParseRect(value));
  } else if (name == "childpadding") {
    SetChildPadding(ui::ParseInt(value));
  } else {
    CControlUI::SetAttribute(name, value);
  }
}

void CContainerUI::SetManager(CPaintManagerUI* manager) {
  CControlUI::SetManager(manager);
  for (CControlUI* item : items_) item->SetManager(manager);
}

void CContainerUI::PaintChildren(ICanvas& canvas) {
  if (items_.empty()) return;
  canvas.PushClip(pos_);
  for (CControlUI* item : items_) {
    if (!item->IsOwnVisible()) continue;
    // Children outside the area to be repainted are skipped; without a manager all visible ones
    // are painted.
    if (manager_ && !manager_->NeedsPaint(item->GetPos())) continue;
    item->DoPaint(canvas);
  }
  canvas.PopClip();
}

CControlUI* CContainerUI::FindControlAt(POINT point) {
  if (!visible_ || !PtInRect(pos_, point)) return nullptr;
  // Later children paint over earlier ones, so they are hit first.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (CControlUI* found = (*it)->FindControlAt(point)) return found;
  }
  return this;
}

CControlUI* CContainerUI::FindControl(const std::string& name) {
  // The container's own name wins, then the search goes depth first in item order, so the first of
  // several equal names is found.
  if (CControlUI* self = CControlUI::FindControl(name)) return self;
  if (name.empty()) return nullptr;
  for (CControlUI* item : items_) {
    if (CControlUI* found = item->FindControl(name)) return found;
  }
  return nullptr;
}

void CContainerUI::RelayoutIfPlaced() {
  // While a tree is being built the rectangle is still empty, so adding children costs no layout;
  // the first SetPos places them all.
  if (RectWidth(pos_) > 0 || RectHeight(pos_) > 0) Relayout();
}

RECT CContainerUI::ContentRect() const { return ui::DeflateRect(pos_, inset_); }

void CContainerUI::PlaceFloat(CControlUI* child) {
  child->SetPos(ui::OffsetRect(child->GetFloatPos(), pos_.left, pos_.top));
}

// Works in two passes: the first adds up fixed sizes, paddings and gaps and counts the stretching
// children, the second places everything. Take a length of 101, a gap of 5 and a child of 30
// followed by two stretching ones. The fixed total is 30 + 10 = 40, which leaves 61: a share of 30
// and a leftover of 1. The children span 0 to 30, 35 to 65 and 70 to 101. Both passes must skip
// the same children, or the shares no longer fit.
void CContainerUI::LayoutInLine(Axis axis) {
  const bool vertical = axis == Axis::kVertical;
  auto main_size = [&](const CControlUI* c) {
    return vertical ? c->GetFixedHeight() : c->GetFixedWidth();
  };
  auto cross_size = [&](const CControlUI* c) {
    return vertical ? c->GetFixedWidth() : c->GetFixedHeight();
  };
  auto main_padding = [&](const RECT& p) {
    return vertical ? std::pair(p.top, p.bottom) : std::pair(p.left, p.right);
  };
  auto cross_padding = [&](const RECT& p) {
    return vertical ? std::pair(p.left, p.right) : std::pair(p.top, p.bottom);
  };
  const RECT content = ContentRect();
  const auto [cross_start, cross_end] =
      vertical ? std::pair(content.left, content.right) : std::pair(content.top, content.bottom);
  const int main_length = vertical ? RectHeight(content) : RectWidth(content);

  // Sums and positions are wide: child sizes and paddings may be any int.
  std::int64_t fixed_total = 0;
  int stretch_count = 0;
  int placed_count = 0;
  for (CControlUI* child : items_) {
    if (child->IsFloat() || !child->IsOwnVisible()) continue;
    ++placed_count;
    const auto [before, after] = main_padding(child->GetPadding());
    fixed_total += std::int64_t{before} + after;
    if (main_size(child) > 0) {
      fixed_total += main_size(child);
    } else {
      ++stretch_count;
    }
  }
  if (placed_count > 1) fixed_total += std::int64_t{child_padding_} * (placed_count - 1);
  // When fixed sizes exceed the room, this is 0: stretching children get no length and fixed ones
  // run past the end.
  const int remaining = ClampToInt(std::max<std::int64_t>(0, main_length - fixed_total));
  const int share = stretch_count > 0 ? remaining / stretch_count : 0;
  // The last stretching child takes what integer division left over.
  const int leftover = stretch_count > 0 ? remaining % stretch_count : 0;

  std::int64_t position = vertical ? content.top : content.left;
  int stretched = 0;
  for (CControlUI* child : items_) {
    if (child->IsFloat()) {
      PlaceFloat(child);
      continue;
    }
    if (!child->IsOwnVisible()) continue;
    const auto [before, after] = main_padding(child->GetPadding());
    const auto [cross_before, cross_after] = cross_padding(child->GetPadding());
    int length = main_size(child);
    if (length <= 0) {
      ++stretched;
      length = share + (stretched == stretch_count ? leftover : 0);
    }
    const int low = ui::AddClamped(cross_start, cross_before);
    // Across the axis a fixed size counts from the padded start; otherwise the child reaches the
    // padded end.
    const int high = cross_size(child) > 0 ? ui::AddClamped(low, cross_size(child))
                                           : ui::SubClamped(cross_end, cross_after);
    position += before;
    // Clamped only for the rectangle; the running position stays 64-bit, so an overlong child does
    // not distort the sums after it.
    const int start = ClampToInt(position);
    const int end = ClampToInt(position + length);
    child->SetPos(vertical ? RECT{low, start, high, end} : RECT{start, low, end, high});
    position += std::int64_t{length} + after + child_padding_;
  }
}
