/*
 * Reads the loop's clock while a loop exists, otherwise the system time.
 */
#include "os/Time.h"

#include <ctime>

#include "os/UiLoop.h"

namespace os {

std::int64_t NowSeconds() {
  if (UiLoop* loop = UiLoop::Current()) return loop->clock().WallSeconds();
  return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace os
