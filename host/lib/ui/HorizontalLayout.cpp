/*
 * A container that lays its children out in a row, using the base class's line layout.
 */
#include "ui/HorizontalLayout.h"

void* CHorizontalLayoutUI::GetInterface(const std::string& name) {
  if (name == kInterfaceName) return static_cast<CHorizontalLayoutUI*>(this);
  return CContainerUI::GetInterface(name);
}

void CHorizontalLayoutUI::LayoutChildren() { LayoutInLine(Axis::kHorizontal); }
