#include "ui/VerticalLayout.h"

#include <algorithm>

void* CVerticalLayoutUI::GetInterface(const std::string& name) {
  if (name == "VerticalLayout") return static_cast<CVerticalLayoutUI*>(this);
  return CContainerUI::GetInterface(name);
}

void CVerticalLayoutUI::LayoutChildren() {
  RECT content = ContentRect();
  int fixed_total = 0;
  int stretch_count = 0;
  int placed_count = 0;
  for (CControlUI* child : items_) {
    if (child->IsFloat() || !child->IsOwnVisible()) continue;
    ++placed_count;
    fixed_total += child->GetPadding().top + child->GetPadding().bottom;
    if (child->GetFixedHeight() > 0) {
      fixed_total += child->GetFixedHeight();
    } else {
      ++stretch_count;
    }
  }
  if (placed_count > 1) fixed_total += child_padding_ * (placed_count - 1);
  int remaining = std::max(0, RectHeight(content) - fixed_total);
  int share = stretch_count > 0 ? remaining / stretch_count : 0;
  // The last stretching child takes what integer division left over.
  int leftover = stretch_count > 0 ? remaining - share * stretch_count : 0;

  int y = content.top;
  int stretched = 0;
  for (CControlUI* child : items_) {
    if (child->IsFloat()) {
      PlaceFloat(child);
      continue;
    }
    if (!child->IsOwnVisible()) continue;
    const RECT& padding = child->GetPadding();
    int height = child->GetFixedHeight();
    if (height <= 0) {
      ++stretched;
      height = share + (stretched == stretch_count ? leftover : 0);
    }
    int left = content.left + padding.left;
    int right = child->GetFixedWidth() > 0 ? left + child->GetFixedWidth()
                                           : content.right - padding.right;
    y += padding.top;
    child->SetPos(RECT{left, y, right, y + height});
    y += height + padding.bottom + child_padding_;
  }
}
