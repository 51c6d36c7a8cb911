/*
 * Answers queries for kInterfaceName with this object; other names fall through to CLabelUI.
 */
#include "ui/Text.h"

void* CTextUI::GetInterface(const std::string& name) {
  if (name == kInterfaceName) return static_cast<CTextUI*>(this);
  return CLabelUI::GetInterface(name);
}
