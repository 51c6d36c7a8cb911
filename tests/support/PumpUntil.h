// Runs the UI loop until `done` holds, for work that other threads post to
// it (the library's scanner). It waits a millisecond at a time between
// turns and gives up after `timeout`; the result says whether `done` held.
#pragma once

#include <chrono>
#include <functional>

#include "os/UiLoop.h"

bool PumpUntil(os::UiLoop& loop, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));
