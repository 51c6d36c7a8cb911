// File sizes as short texts for lists and tool tips.
#pragma once

#include <cstdint>
#include <string>

namespace utility {

// "512B", "1.50KB", "3.25MB", "1.00GB"; a negative size gives "0B".
std::string FileSizeToString(std::int64_t bytes);

}  // namespace utility
