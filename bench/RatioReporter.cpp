/*
 * Collects CPU times while runs are reported and prints them at the end, relative to their
 * family's first entry.
 */
#include "RatioReporter.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
    const std::string name = run.benchmark_name();
    // "Fill/10" and "Fill/100" share the family "Fill"; a name without a slash is its own family.
    const std::string family = name.substr(0, name.find('/'));
    // The map sorts by name, so order_ keeps first-seen order.
    if (!families_.count(family)) order_.push_back(family);
    families_[family].push_back(Entry{name, run.GetAdjustedCPUTime()});
  }
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  std::printf("\nRatios to the first size of each family (same run):\n");
  for (const std::string& family : order_) {
    const auto& entries = families_[family];
    if (entries.empty() || entries.front().cpu_ns <= 0) continue;
    for (const Entry& entry : entries) {
      std::printf("  %-56s %8.2fx\n", entry.name.c_str(), entry.cpu_ns / entries.front().cpu_ns);
    }
  }
}
