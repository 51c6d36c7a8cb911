// Opening the configuration store, whose open check reads every page and
// compares each index with its table: the cost that start-up pays for a
// store of a few thousand keys.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/ConfigStore.h"

namespace {

namespace fs = std::filesystem;

void BM_OpenStore(benchmark::State& state) {
  // Memory-backed where there is one, so that filling the store does not
  // wait for a flush per key.
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  const fs::path folder = base / ("bench-config-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string path = (folder / "config.db").string();
  {
    CConfigStore store(path);
    for (int i = 0; i < state.range(0); ++i) {
      const std::string key = "key" + std::to_string(i);
      store.SetConfigString("bench", key.c_str(), "/home/user/Music/folder/" + key, false);
    }
  }
  for (auto _ : state) {
    CConfigStore store(path);
    benchmark::DoNotOptimize(store.in_memory());
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_OpenStore)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
