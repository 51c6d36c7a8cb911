/*
 * Turns timed samples into rows of ratio against goal and runs the scenarios that produce them.
 * Registrations fill a map keyed by name; RunMatching passes the table to the matching functions,
 * whose measurements end up in Add. Print and WriteJson only read the collected rows, so they
 * belong after the run.
 */
#include "ScenarioTable.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>

namespace {

std::map<std::string, ScenarioFunction>& Registry() {
  // A function-local static is built on first use, so registrations made during static
  // initialisation find it ready whatever order the bench files start in.
  static std::map<std::string, ScenarioFunction> registry;
  return registry;
}

// "12.3 ms", "4.56 µs": the absolute times printed beside each ratio.
std::string FormatNs(double ns) {
  char text[32];
  // The unit is chosen before rounding: 1500 gives "1.50 us", while 999.7 stays in the last branch
  // and gives "1000 ns".
  if (ns >= 1e9) {
    std::snprintf(text, sizeof(text), "%.2f s", ns / 1e9);
  } else if (ns >= 1e6) {
    std::snprintf(text, sizeof(text), "%.2f ms", ns / 1e6);
  } else if (ns >= 1e3) {
    std::snprintf(text, sizeof(text), "%.2f us", ns / 1e3);
  } else {
    std::snprintf(text, sizeof(text), "%.0f ns", ns);
  }
  return text;
}

std::string SideText(const std::string& name, double value, ScenarioTable::Row::Unit unit) {
  if (unit == ScenarioTable::Row::Unit::kNanoseconds) return name + " " + FormatNs(value);
  char text[32];
  std::snprintf(text, sizeof(text), "%.2f", value);
  return name + " " + text;
}

}  // namespace

void ScenarioTable::AddPaired(const std::string& scenario, Goal goal, const Side& a,
                              const Side& b) {
  const PairedTimes times = TimePairs(a, b, pairs_);
  const double a_ns = Median(times.a_ns);
  const double b_ns = Median(times.b_ns);
  // Medians of 300 and 200 ns give a ratio of 1.5, which meets AtMost(3.0).
  Add(Row{scenario, a.name, a_ns, b.name, b_ns, b_ns > 0 ? a_ns / b_ns : 0, goal});
}

void ScenarioTable::AddAgainstBudget(const std::string& scenario, Goal goal, const Side& a,
                                     const std::string& budget_name, double budget_ns) {
  const double a_ns = Median(TimeSamples(a, pairs_));
  // The budget is the divisor, so callers must pass one above zero.
  Add(Row{scenario, a.name, a_ns, budget_name, budget_ns, a_ns / budget_ns, goal});
}

void ScenarioTable::Add(Row row) {
  std::printf("  %-72s %8.3fx  (goal <= %g) %s\n", row.scenario.c_str(), row.ratio,
              row.goal.at_most, row.met() ? "met" : "NOT MET");
  // Flushing shows each result as soon as it is measured, even when stdout is a buffered pipe.
  std::fflush(stdout);
  rows_.push_back(std::move(row));
}

void ScenarioTable::Print() const {
  std::printf("\n| Scenario | Side A | Side B | Ratio | Goal | Met |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const Row& row : rows_) {
    std::printf("| %s | %s | %s | %.3f | <= %g | %s |\n", row.scenario.c_str(),
                SideText(row.side_a, row.a_ns, row.unit).c_str(),
                SideText(row.side_b, row.b_ns, row.unit).c_str(),
                row.ratio, row.goal.at_most, row.met() ? "yes" : "no");
  }
}

bool ScenarioTable::WriteJson(const std::string& path) const {
  nlohmann::json rows = nlohmann::json::array();
  for (const Row& row : rows_) {
    rows.push_back({{"scenario", row.scenario},
                    {"ratio", row.ratio},
                    {"goal", row.goal.at_most},
                    {"met", row.met()},
                    {"side_a", row.side_a},
                    {"a", row.a_ns},
                    {"side_b", row.side_b},
                    {"b", row.b_ns},
                    {"unit", row.unit == Row::Unit::kCount ? "count" : "ns"}});
  }
  std::ofstream out(path);
  out << rows.dump(2) << "\n";
  // A failed open leaves the stream in a failed state, so this one test covers opening as well as
  // writing.
  return static_cast<bool>(out);
}

ScenarioRegistration::ScenarioRegistration(const std::string& name, ScenarioFunction function) {
  // Registering a name again replaces the earlier function.
  Registry()[name] = std::move(function);
}

void ScenarioRegistration::RunMatching(const std::string& pattern, ScenarioTable& table) {
  const std::regex filter(pattern);
  for (const auto& [name, function] : Registry()) {
    // The pattern may match any part of the name: "disp" selects "dispatch", and an exact match
    // needs ^ and $.
    if (!std::regex_search(name, filter)) continue;
    std::printf("%s\n", name.c_str());
    function(table);
  }
}
