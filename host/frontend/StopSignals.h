// Ends the UI loop when the process gets SIGINT or SIGTERM, so that the host
// closes the channel and its stores in order. A thread waits for the
// signals (blocked in every other thread) and quits the loop, which is safe
// from any thread.
#pragma once

#include <thread>

namespace os {
class UiLoop;
}

namespace frontend {

class StopSignals {
 public:
  // Call before any other thread starts, so that they inherit the mask.
  static void Block();

  explicit StopSignals(os::UiLoop* loop);
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  ~StopSignals();

 private:
  std::thread waiter_;
};

}  // namespace frontend
