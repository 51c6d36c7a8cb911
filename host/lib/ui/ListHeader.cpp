/*
 * Gives typed access to header items and, after each placement, tells the parent list that its
 * columns are out of date.
 */
#include "ui/ListHeader.h"

#include "ui/List.h"
#include "ui/ListHeaderItem.h"

void* CListHeaderUI::GetInterface(const std::string& name) {
  if (name == kInterfaceName) return static_cast<CListHeaderUI*>(this);
  return CHorizontalLayoutUI::GetInterface(name);
}

CListHeaderItemUI* CListHeaderUI::GetHeaderItem(int index) const {
  CControlUI* item = GetItemAt(index);
  return ui::ControlAs<CListHeaderItemUI>(item);
}

void CListHeaderUI::SetPos(const RECT& rect) {
  // The items are placed first, because the list reads its columns from their rectangles.
  CHorizontalLayoutUI::SetPos(rect);
  CControlUI* parent = GetParent();
  if (auto* list = ui::ControlAs<CListUI>(parent)) {
    list->OnHeaderLaidOut();
  }
}
