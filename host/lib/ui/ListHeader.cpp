#include "ui/ListHeader.h"

#include "ui/ListHeaderItem.h"

void* CListHeaderUI::GetInterface(const std::string& name) {
  if (name == "ListHeader") return static_cast<CListHeaderUI*>(this);
  return CHorizontalLayoutUI::GetInterface(name);
}

CListHeaderItemUI* CListHeaderUI::GetHeaderItem(int index) const {
  CControlUI* item = GetItemAt(index);
  return item ? static_cast<CListHeaderItemUI*>(item->GetInterface("ListHeaderItem")) : nullptr;
}
