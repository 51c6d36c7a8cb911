#include "jxlib/SizeFormat.h"

#include "jxlib/StringUtil.h"

namespace utility {

std::string FileSizeToString(std::int64_t bytes) {
  constexpr std::int64_t kKiB = 1024;
  constexpr std::int64_t kMiB = kKiB * 1024;
  constexpr std::int64_t kGiB = kMiB * 1024;
  if (bytes < 0)
    return "0B";
  if (bytes < kKiB)
    return StringFormat("%dB", static_cast<int>(bytes));
  double size = static_cast<double>(bytes);
  if (bytes < kMiB)
    return StringFormat("%.2fKB", size / kKiB);
  if (bytes < kGiB)
    return StringFormat("%.2fMB", size / kMiB);
  return StringFormat("%.2fGB", size / kGiB);
}

}  // namespace utility
