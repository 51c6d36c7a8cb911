/*
 * Keeps one page visible by holding an index, cur_sel_, in step with the container's children.
 * Insertions and removals shift the index so that it follows the same page, and SelectItem moves
 * it and updates visibility. The index may also point past the last page, when "selectedid" is set
 * before the pages are added.
 */
#include "ui/TabLayout.h"

#include <algorithm>

#include "ui/Attributes.h"
#include "ui/LayoutMath.h"

void* CTabLayoutUI::GetInterface(const std::string& name) {
  if (name == kInterfaceName) return static_cast<CTabLayoutUI*>(this);
  return CContainerUI::GetInterface(name);
}

CControlUI* CTabLayoutUI::Insert(std::unique_ptr<CControlUI> control, int index) {
  if (!control || index < 0 || index > GetCount()) return nullptr;
  // A selected page after the insertion point moves with it.
  if (cur_sel_ >= index && cur_sel_ < GetCount()) ++cur_sel_;
  // The shift above needs the old count: with two pages and a waiting index of 2, inserting at 2
  // must leave it at 2 so that this page gets selected.
  CControlUI* page = CContainerUI::Insert(std::move(control), index);
  // The first visible page becomes the selection unless "selectedid" chose one.
  if (cur_sel_ < 0 && page->IsOwnVisible()) cur_sel_ = index;
  // Also hides a page that arrives visible while another is selected.
  page->SetVisible(index == cur_sel_);
  return page;
}

bool CTabLayoutUI::Remove(CControlUI* control) {
  int index = GetItemIndex(control);
  if (index < 0) return false;
  CContainerUI::Remove(control);
  if (index < cur_sel_) {
    --cur_sel_;
  } else if (index == cur_sel_) {
    cur_sel_ = -1;
    // The next page slides into the freed index; if the last was removed, its predecessor is
    // taken. With three pages and index 2 removed, min(2, 1) selects page 1.
    if (GetCount() > 0) SelectItem(std::min(index, GetCount() - 1));
  }
  return true;
}

void CTabLayoutUI::RemoveAll() {
  CContainerUI::RemoveAll();
  cur_sel_ = -1;
}

std::string CTabLayoutUI::GetCurSelName() const {
  CControlUI* page = GetItemAt(cur_sel_);
  return page ? page->GetName() : std::string();
}

bool CTabLayoutUI::SelectItem(int index) {
  if (index < 0 || index >= GetCount()) return false;
  cur_sel_ = index;
  ShowOnly(index);
  return true;
}

bool CTabLayoutUI::SelectItem(const std::string& name) {
  for (int i = 0; i < GetCount(); ++i) {
    if (items_[i]->GetName() == name) return SelectItem(i);
  }
  return false;
}

void CTabLayoutUI::ShowOnly(int index) {
  for (int i = 0; i < GetCount(); ++i) items_[i]->SetVisible(i == index);
}

void CTabLayoutUI::LayoutChildren() {
  RECT content = ContentRect();
  // Hidden pages are placed too, so selecting one needs no new layout here.
  for (CControlUI* page : items_) {
    if (page->IsFloat()) {
      PlaceFloat(page);
      continue;
    }
    page->SetPos(ui::DeflateRect(content, page->GetPadding()));
  }
}

void CTabLayoutUI::SetAttribute(const std::string& name, const std::string& value) {
  if (name == "selectedid") {
    int index = ui::ParseInt(value, -1);
    // Stored even when no such page exists yet; Insert shows the page once one arrives at that
    // index.
    cur_sel_ = index;
    if (index >= 0 && index < GetCount()) ShowOnly(index);
  } else {
    CContainerUI::SetAttribute(name, value);
  }
}
