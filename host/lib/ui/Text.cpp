#include "ui/Text.h"

void* CTextUI::GetInterface(const std::string& name) {
  if (name == "Text") return static_cast<CTextUI*>(this);
  return CLabelUI::GetInterface(name);
}
