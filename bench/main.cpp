// Runs the Google Benchmark families (with ratios to each family's first
// size), then every registered scenario as interleaved pairs, prints the
// scenario table and writes it beside the build as bench-results.json.
//
//   uidownload_bench [--scenario=REGEX] [--pairs=N] [--json=PATH] [benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "ScenarioTable.h"

namespace {

constexpr int kDefaultPairs = 9;

std::string DefaultJsonPath() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "bench-results.json";
  return (exe.parent_path().parent_path() / "bench-results.json").string();
}

// Takes "--name=value" out of the arguments.
bool TakeFlag(std::vector<char*>& args, const char* name, std::string& value) {
  const std::string prefix = std::string("--") + name + "=";
  for (auto it = args.begin(); it != args.end(); ++it) {
    if (std::strncmp(*it, prefix.c_str(), prefix.size()) != 0) continue;
    value = *it + prefix.size();
    args.erase(it);
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  std::string pattern = ".";
  std::string pairs_text;
  std::string json_path = DefaultJsonPath();
  TakeFlag(args, "scenario", pattern);
  TakeFlag(args, "json", json_path);
  const int pairs = TakeFlag(args, "pairs", pairs_text) ? std::max(1, std::atoi(pairs_text.c_str()))
                                                       : kDefaultPairs;
  int remaining = static_cast<int>(args.size());
  benchmark::Initialize(&remaining, args.data());
  if (benchmark::ReportUnrecognizedArguments(remaining, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nScenarios (%d interleaved pairs each; ratio of the sides' medians):\n",
              pairs);
  ScenarioTable table(pairs);
  ScenarioRegistration::RunMatching(pattern, table);
  table.Print();
  if (!table.WriteJson(json_path)) {
    std::fprintf(stderr, "cannot write %s\n", json_path.c_str());
    return 1;
  }
  std::printf("\nWritten to %s\n", json_path.c_str());
  return 0;
}
