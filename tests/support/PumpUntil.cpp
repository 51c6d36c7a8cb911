/*
 * Drains the loop before each check of `done`, which is therefore tested at least once, even with
 * a zero timeout.
 */
#include "PumpUntil.h"

#include <thread>

bool PumpUntil(os::UiLoop& loop, const std::function<bool()>& done,
               std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    loop.RunUntilIdle();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
