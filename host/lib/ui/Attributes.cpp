#include "ui/Attributes.h"

#include <cstdlib>
#include <vector>

#include "ui/ColorMgr.h"

namespace ui {

namespace {

std::vector<int> ParseInts(const std::string& value) {
  std::vector<int> numbers;
  const char* cursor = value.c_str();
  while (*cursor) {
    char* end = nullptr;
    long number = std::strtol(cursor, &end, 10);
    if (end == cursor) break;
    numbers.push_back(static_cast<int>(number));
    cursor = end;
    while (*cursor == ',' || *cursor == ' ') ++cursor;
  }
  return numbers;
}

}  // namespace

bool ParseBool(const std::string& value) { return value == "true" || value == "1"; }

int ParseInt(const std::string& value, int fallback) {
  char* end = nullptr;
  long number = std::strtol(value.c_str(), &end, 10);
  return end == value.c_str() ? fallback : static_cast<int>(number);
}

RECT ParseRect(const std::string& value) {
  std::vector<int> n = ParseInts(value);
  n.resize(4, 0);
  return RECT{n[0], n[1], n[2], n[3]};
}

SIZE ParseSize(const std::string& value) {
  std::vector<int> n = ParseInts(value);
  n.resize(2, 0);
  return SIZE{n[0], n[1]};
}

DWORD ParseColor(const std::string& value) {
  std::string digits;
  if (value.rfind('#', 0) == 0) {
    digits = value.substr(1);
  } else if (value.rfind("0x", 0) == 0 || value.rfind("0X", 0) == 0) {
    digits = value.substr(2);
  } else {
    return CColorMgr::GetInstance().GetColor(value);
  }
  char* end = nullptr;
  unsigned long argb = std::strtoul(digits.c_str(), &end, 16);
  if (digits.empty() || *end != '\0') return 0;
  // Six digits name an opaque colour.
  if (digits.size() <= 6) argb |= 0xFF000000UL;
  return static_cast<DWORD>(argb);
}

}  // namespace ui
