#include "jxlib/SizeFormat.h"

#include <charconv>

namespace utility {

// Lists format a size per painted row, so this writes into the result's
// small buffer with to_chars (the same rounding as printf) instead of
// measuring and formatting through vsnprintf.
std::string FileSizeToString(std::int64_t bytes) {
  constexpr std::int64_t kKiB = 1024;
  constexpr std::int64_t kMiB = kKiB * 1024;
  constexpr std::int64_t kGiB = kMiB * 1024;
  char buffer[48];
  char* end = buffer;
  const char* unit = "B";
  if (bytes < 0) {
    *end++ = '0';
  } else if (bytes < kKiB) {
    end = std::to_chars(buffer, buffer + sizeof(buffer), bytes).ptr;
  } else {
    const double size = static_cast<double>(bytes);
    double scaled = size / kGiB;
    unit = "GB";
    if (bytes < kMiB) {
      scaled = size / kKiB;
      unit = "KB";
    } else if (bytes < kGiB) {
      scaled = size / kMiB;
      unit = "MB";
    }
    end = std::to_chars(buffer, buffer + sizeof(buffer), scaled, std::chars_format::fixed, 2).ptr;
  }
  std::string text(buffer, end);
  text += unit;
  return text;
}

}  // namespace utility
