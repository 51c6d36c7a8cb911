// A 200 MB catalogue file downloaded from the loopback catalogue server, by
// curl and by the download module (the engine, its part file, the move into
// place and the module's bookkeeping on the UI loop), one after the other in
// one run. Times are wall times; "x_curl" is the module's throughput as a
// share of curl's in the same run. Both write into a folder in memory
// (/dev/shm when there is one): the module makes a finished file durable
// before it reports it, which on a disk would measure the disk, not the
// download.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "LoopbackDownloads.h"
#include "TestHost.h"
#include "datadef/PlaySongInfo.h"
#include "datadef/SongListBase.h"
#include "download/AudioFileGenerator.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// 1678 seconds of the lossless level: 209,750,000 bytes.
const modules::SongCatalogue& BenchCatalogue() {
  static const modules::SongCatalogue catalogue(
      {{"music_bench", "Bench", "", "", 0, false, 1678, {3}}});
  return catalogue;
}

constexpr const char* kResource = "music_bench_8.ape";
double curl_bytes_per_second = 0;

std::int64_t Size() {
  modules::CatalogueFormat format;
  BenchCatalogue().ParseResourceName(kResource, format);
  return format.size;
}

// Makes the served file before any timing.
void Prepare(LoopbackDownloads& downloads) {
  modules::CatalogueFormat format;
  BenchCatalogue().ParseResourceName(kResource, format);
  const std::string path = downloads.server().FilePath(kResource);
  std::error_code error;
  if (fs::file_size(path, error) != static_cast<std::uintmax_t>(format.size)) {
    modules::AudioFileGenerator::Write(path, "music_bench", format);
  }
}

bool RunCurl(const std::string& url, const std::string& out) {
  std::vector<std::string> args = {"curl", "-s", "-f", "-o", out, url};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A fresh folder in memory for what the downloads write, removed with it.
class OutputFolder {
 public:
  explicit OutputFolder(const std::string& fallback) {
    std::error_code error;
    const fs::path base =
        fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::path(fallback);
    std::string pattern = (base / "download-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern + "/" : fallback;
  }
  ~OutputFolder() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void BM_Download200MB(benchmark::State& state) {
  const bool by_module = state.range(0) == 1;
  TestHost host;
  LoopbackDownloads downloads(host, BenchCatalogue());
  OutputFolder output(host.temp_dir());
  downloads.options().catalogue_url = downloads.server().http_url();
  downloads.options().save_folder = output.path();
  downloads.Restart();
  Prepare(downloads);
  const std::string url = downloads.server().http_url() + "songs/" + kResource;
  const std::string curl_out = output.path() + "curl.ape";

  CPlaySongInfo song;
  song.SetRid("music_bench");
  song.SetSongName("Bench");
  CSongListBase* finished = nullptr;
  downloads.module().GetSongList("已下载", finished);
  double seconds_total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (by_module) {
      downloads.module().AddDownloadTasksWithLevels({&song}, {1}, {3}, "", false);
      if (!host.WaitUntil([&] { return !finished->GetSongInfoVector().empty(); },
                          std::chrono::minutes(5))) {
        state.SkipWithError("the module's download did not finish");
        break;
      }
    } else if (!RunCurl(url, curl_out)) {
      state.SkipWithError("curl failed");
      break;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    seconds_total += seconds;
    if (by_module) {
      downloads.module().DeleteTasksWithFiles("已下载", {0}, 0);
    } else {
      fs::remove(curl_out);
    }
  }
  if (seconds_total <= 0) return;
  const double bytes_per_second =
      static_cast<double>(Size()) * static_cast<double>(state.iterations()) / seconds_total;
  state.SetBytesProcessed(Size() * state.iterations());
  if (!by_module) {
    curl_bytes_per_second = bytes_per_second;
  } else if (curl_bytes_per_second > 0) {
    state.counters["x_curl"] = bytes_per_second / curl_bytes_per_second;
  }
}
// Arg 0 is curl, arg 1 the module: the first of the family is the yardstick.
BENCHMARK(BM_Download200MB)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
