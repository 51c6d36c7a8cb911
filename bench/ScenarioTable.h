// The one table of the benchmark run: each row is a scenario measured as the
// ratio of two sides in the same run, its goal and whether it is met. Printed
// at the end of the run and written as JSON (a list of objects with
// "scenario", "ratio", "goal" and "met", plus the sides' figures).
//
// TYPICAL USAGE (any bench file)
//   const ScenarioRegistration kDispatch("dispatch", [](ScenarioTable& table) {
//     table.AddPaired("Observer dispatch, 10 observers", AtMost(3.0),
//                     {"dispatch", [&] { Send(); }}, {"virtual call", [&] { Call(); }});
//   });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "PairedTiming.h"

struct Goal {
  double at_most = 0;
};
inline Goal AtMost(double ratio) { return Goal{ratio}; }

class ScenarioTable {
 public:
  struct Row {
    std::string scenario;
    std::string side_a;
    double a_ns = 0;
    std::string side_b;
    double b_ns = 0;
    double ratio = 0;
    Goal goal;
    // What the sides' figures count: nanoseconds unless told otherwise.
    enum class Unit { kNanoseconds, kCount };
    Unit unit = Unit::kNanoseconds;
    bool met() const { return ratio <= goal.at_most; }
  };

  explicit ScenarioTable(int pairs) : pairs_(pairs) {}

  // Measures the two sides as interleaved pairs and adds the row; the ratio
  // is that of the sides' medians, which a sample slowed by a busy machine
  // moves least.
  void AddPaired(const std::string& scenario, Goal goal, const Side& a, const Side& b);
  // Adds a row whose second side is a fixed budget (a frame, a minute of the
  // clock): the ratio is the median of side a over the budget.
  void AddAgainstBudget(const std::string& scenario, Goal goal, const Side& a,
                        const std::string& budget_name, double budget_ns);
  void Add(Row row);

  int pairs() const { return pairs_; }
  const std::vector<Row>& rows() const { return rows_; }
  void Print() const;
  bool WriteJson(const std::string& path) const;

 private:
  int pairs_;
  std::vector<Row> rows_;
};

// A scenario function registered at start-up; main runs those whose name
// matches its filter, in the order of their names.
using ScenarioFunction = std::function<void(ScenarioTable&)>;
class ScenarioRegistration {
 public:
  ScenarioRegistration(const std::string& name, ScenarioFunction function);
  static void RunMatching(const std::string& pattern, ScenarioTable& table);
};
