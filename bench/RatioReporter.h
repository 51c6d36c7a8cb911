// Prints, after the usual table, each benchmark's time as a ratio to the
// first benchmark of its family measured in the same run, so that results
// read the same on a busy machine.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  struct Entry {
    std::string name;
    double cpu_ns;
  };
  std::map<std::string, std::vector<Entry>> families_;
  std::vector<std::string> order_;
};
