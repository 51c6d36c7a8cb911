// Times two sides of a comparison in alternation, so that both see the same
// machine: pair i runs side a, then side b. A side without a set-up runs its
// work enough times for one sample to last about a millisecond; a side with a
// set-up runs it untimed before each timed run of its work.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct Side {
  std::string name;
  std::function<void()> work;
  std::function<void()> setup = nullptr;
};

// Nanoseconds per run of the side's work, one value per sample.
std::vector<double> TimeSamples(const Side& side, int samples);

struct PairedTimes {
  std::vector<double> a_ns;
  std::vector<double> b_ns;
};
PairedTimes TimePairs(const Side& a, const Side& b, int pairs);

double Median(std::vector<double> values);
