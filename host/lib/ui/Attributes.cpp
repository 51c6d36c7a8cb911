/*
 * Turns skin attribute text into booleans, numbers, rectangles, sizes and colours. The number
 * parsers share ReadNumber, which tells missing digits from a value that does not fit an int: the
 * first is passed over silently, the second is reported with the attribute's name.
 */
#include "ui/Attributes.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

#include "JxLib/Diagnostics.h"
#include "ui/AttributeSource.h"
#include "ui/ColorMgr.h"

namespace ui {

namespace {

enum class NumberState { kNone, kParsed, kOutOfRange };

// Reads the number at `cursor` and moves past its digits.
NumberState ReadNumber(const char*& cursor, int& number) {
  char* end = nullptr;
  // Cleared first, because strtoll sets errno on overflow but does not reset it on success.
  errno = 0;
  const long long value = std::strtoll(cursor, &end, 10);
  if (end == cursor) return NumberState::kNone;
  cursor = end;
  if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return NumberState::kOutOfRange;
  number = static_cast<int>(value);
  return NumberState::kParsed;
}

void ReportOutOfRange(const std::string& value) {
  JxLib::DiagnosticAssert("skin number out of range",
                          AttributeSource::Describe() + ": \"" + value + "\", default used");
}

// The numbers of a list "1,2,3"; nullopt (reported) when one is out of range.
std::optional<std::vector<int>> ParseInts(const std::string& value) {
  std::vector<int> numbers;
  const char* cursor = value.c_str();
  while (*cursor) {
    int number = 0;
    const NumberState state = ReadNumber(cursor, number);
    // Stops without a report and keeps what was read: "1,2,x,4" gives 1 and 2.
    if (state == NumberState::kNone) break;
    if (state == NumberState::kOutOfRange) {
      ReportOutOfRange(value);
      return std::nullopt;
    }
    numbers.push_back(number);
    while (*cursor == ',' || *cursor == ' ') ++cursor;
  }
  return numbers;
}

}  // namespace

// The match is exact, so "True" and "yes" are false.
bool ParseBool(const std::string& value) { return value == "true" || value == "1"; }

// Text after the digits is ignored: "12px" gives 12.
int ParseInt(const std::string& value, int fallback) {
  const char* cursor = value.c_str();
  int number = 0;
  switch (ReadNumber(cursor, number)) {
    case NumberState::kParsed:
      return number;
    case NumberState::kOutOfRange:
      ReportOutOfRange(value);
      return fallback;
    case NumberState::kNone:
      return fallback;
  }
  return fallback;
}

int ParseIntInRange(const std::string& value, int low, int high, int fallback) {
  // The fallback passes through the same check, so one outside low to high is reported and still
  // returned.
  const int number = ParseInt(value, fallback);
  if (number >= low && number <= high) return number;
  ReportOutOfRange(value);
  return fallback;
}

RECT ParseRect(const std::string& value) {
  std::vector<int> n = ParseInts(value).value_or(std::vector<int>{});
  // Missing numbers become 0 and extra ones are dropped: "5,6" gives {5, 6, 0, 0}.
  n.resize(4, 0);
  return RECT{n[0], n[1], n[2], n[3]};
}

SIZE ParseSize(const std::string& value) {
  std::vector<int> n = ParseInts(value).value_or(std::vector<int>{});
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
  // A character that is no hex digit makes the whole colour 0.
  if (digits.empty() || *end != '\0') return 0;
  // Six digits name an opaque colour.
  if (digits.size() <= 6) argb |= 0xFF000000UL;
  return static_cast<DWORD>(argb);
}

}  // namespace ui
