/*
 * Lets a row answer for its state by asking its owner list with its own index, and sends its
 * events there too, so the index has to be kept current by the list.
 */
#include "ui/ListElement.h"

#include "ui/List.h"

void* CListElementUI::GetInterface(const std::string& name) {
  if (name == kInterfaceName) return static_cast<CListElementUI*>(this);
  return CControlUI::GetInterface(name);
}

bool CListElementUI::IsSelected() const { return owner_ && owner_->IsSelected(index_); }

bool CListElementUI::IsHot() const { return owner_ && owner_->GetHotIndex() == index_; }

bool CListElementUI::IsChecked() const { return owner_ && owner_->GetItemCheck(index_); }

void CListElementUI::DoEvent(TEventUI& event) {
  // A row taken out of its list has no owner and falls back to plain control handling.
  if (owner_) {
    owner_->FireItemEvent(index_, event);
  } else {
    CControlUI::DoEvent(event);
  }
}

void* CListLabelElementUI::GetInterface(const std::string& name) {
  if (name == kInterfaceName) return static_cast<CListLabelElementUI*>(this);
  return CListElementUI::GetInterface(name);
}
