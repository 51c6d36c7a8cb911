/*
 * Stacks children through the container's LayoutInLine; interface names not matched go to
 * CContainerUI.
 */
#include "ui/VerticalLayout.h"

void* CVerticalLayoutUI::GetInterface(const std::string& name) {
  if (name == kInterfaceName) return static_cast<CVerticalLayoutUI*>(this);
  return CContainerUI::GetInterface(name);
}

void CVerticalLayoutUI::LayoutChildren() { LayoutInLine(Axis::kVertical); }
