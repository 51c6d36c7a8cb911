/*
 * Turns the work of a Side into nanoseconds per run. It first settles how many runs one sample of
 * a side needs, then takes the samples, with a and b in turn when there are two sides. Median
 * reduces such a series to one figure.
 */
#include "PairedTiming.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kSampleTargetNs = 1e6;
constexpr int kMaxRunsPerSample = 1 << 20;

double ElapsedNs(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

double RunOnce(const Side& side) {
  if (side.setup) side.setup();
  const Clock::time_point start = Clock::now();
  side.work();
  return ElapsedNs(start);
}

// Runs per sample for a side without a set-up.
int RunsPerSample(const Side& side) {
  int runs = 1;
  while (runs < kMaxRunsPerSample) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < runs; ++i) side.work();
    if (ElapsedNs(start) >= kSampleTargetNs) break;
    runs *= 2;
  }
  return runs;
}

double Sample(const Side& side, int runs) {
  if (side.setup) return RunOnce(side);
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < runs; ++i) side.work();
  return ElapsedNs(start) / runs;
}

}  // namespace

std::vector<double> TimeSamples(const Side& side, int samples) {
  const int runs = side.setup ? 1 : RunsPerSample(side);
  std::vector<double> times;
  for (int i = 0; i < samples; ++i) times.push_back(Sample(side, runs));
  return times;
}

PairedTimes TimePairs(const Side& a, const Side& b, int pairs) {
  const int runs_a = a.setup ? 1 : RunsPerSample(a);
  const int runs_b = b.setup ? 1 : RunsPerSample(b);
  PairedTimes times;
  for (int i = 0; i < pairs; ++i) {
    times.a_ns.push_back(Sample(a, runs_a));
    times.b_ns.push_back(Sample(b, runs_b));
  }
  return times;
}

// Takes a copy because nth_element reorders it. An even count gives the upper middle value: 1, 2,
// 3, 4 gives 3.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + middle, values.end());
  return values[middle];
}
