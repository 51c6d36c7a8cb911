/*
 * Inverts its selection on each activation, checking CControlUI::Activate directly, so that
 * COptionUI's own Activate does not run.
 */
#include "ui/CheckBox.h"

void* CCheckBoxUI::GetInterface(const std::string& name) {
  if (name == kInterfaceName) return static_cast<CCheckBoxUI*>(this);
  return COptionUI::GetInterface(name);
}

bool CCheckBoxUI::Activate() {
  if (!CControlUI::Activate()) return false;
  ApplySelection(!selected_);
  SendNotify("click");
  SendNotify("selectchanged");
  return true;
}
