// The loop's source of time: the steady clock in the app, a manual clock in
// tests, so that no test sleeps.
#pragma once

#include <chrono>
#include <cstdint>

namespace os {

// Milliseconds since an arbitrary start.
using TimeMs = std::int64_t;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeMs Now() const = 0;
  // Wall-clock seconds since 1970, as time() gives.
  virtual std::int64_t WallSeconds() const = 0;
  virtual bool IsManual() const = 0;
};

class SteadyClock : public Clock {
 public:
  TimeMs Now() const override;
  std::int64_t WallSeconds() const override;
  bool IsManual() const override { return false; }
};

// Stands still until told to move; its wall time moves with it.
class ManualClock : public Clock {
 public:
  explicit ManualClock(std::int64_t wall_seconds_at_start = 1766400000)
      : wall_start_(wall_seconds_at_start) {}
  TimeMs Now() const override { return now_; }
  std::int64_t WallSeconds() const override { return wall_start_ + now_ / 1000; }
  bool IsManual() const override { return true; }
  void Advance(TimeMs ms) { now_ += ms; }
  void SetWallSeconds(std::int64_t seconds) { wall_start_ = seconds - now_ / 1000; }

 private:
  TimeMs now_ = 0;
  std::int64_t wall_start_;
};

}  // namespace os
