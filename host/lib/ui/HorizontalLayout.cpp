#include "ui/HorizontalLayout.h"

#include <algorithm>

void* CHorizontalLayoutUI::GetInterface(const std::string& name) {
  if (name == "HorizontalLayout") return static_cast<CHorizontalLayoutUI*>(this);
  return CContainerUI::GetInterface(name);
}

void CHorizontalLayoutUI::LayoutChildren() {
  RECT content = ContentRect();
  int fixed_total = 0;
  int stretch_count = 0;
  int placed_count = 0;
  for (CControlUI* child : items_) {
    if (child->IsFloat() || !child->IsOwnVisible()) continue;
    ++placed_count;
    fixed_total += child->GetPadding().left + child->GetPadding().right;
    if (child->GetFixedWidth() > 0) {
      fixed_total += child->GetFixedWidth();
    } else {
      ++stretch_count;
    }
  }
  if (placed_count > 1) fixed_total += child_padding_ * (placed_count - 1);
  int remaining = std::max(0, RectWidth(content) - fixed_total);
  int share = stretch_count > 0 ? remaining / stretch_count : 0;
  // The last stretching child takes what integer division left over.
  int leftover = stretch_count > 0 ? remaining - share * stretch_count : 0;

  int x = content.left;
  int stretched = 0;
  for (CControlUI* child : items_) {
    if (child->IsFloat()) {
      PlaceFloat(child);
      continue;
    }
    if (!child->IsOwnVisible()) continue;
    const RECT& padding = child->GetPadding();
    int width = child->GetFixedWidth();
    if (width <= 0) {
      ++stretched;
      width = share + (stretched == stretch_count ? leftover : 0);
    }
    int top = content.top + padding.top;
    int bottom = child->GetFixedHeight() > 0 ? top + child->GetFixedHeight()
                                             : content.bottom - padding.bottom;
    x += padding.left;
    child->SetPos(RECT{x, top, x + width, bottom});
    x += width + padding.right + child_padding_;
  }
}
