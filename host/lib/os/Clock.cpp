/*
 * Reads steady time, which changes to the system date do not move, and wall time in whole seconds.
 */
#include "os/Clock.h"

#include <ctime>

namespace os {

TimeMs SteadyClock::Now() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::int64_t SteadyClock::WallSeconds() const {
  return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace os
