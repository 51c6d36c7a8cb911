// Wall-clock time as the UI loop's clock gives it, so that tests control it.
#pragma once

#include <cstdint>

namespace os {

// Seconds since 1970 (the loop's clock; the system clock without a loop).
std::int64_t NowSeconds();

}  // namespace os
