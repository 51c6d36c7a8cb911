// A 200 MB catalogue file downloaded from the loopback catalogue server, by
// the download module (the engine, its part file, the move into place and
// the module's bookkeeping on the UI loop) and by curl, in interleaved pairs
// of one run; the scenario's ratio is the module's time over curl's. Both
// write into a folder in memory (/dev/shm when there is one): the module
// makes a finished file durable before it reports it, which on a disk would
// measure the disk, not the download.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "LoopbackDownloads.h"
#include "PumpUntil.h"
#include "ScenarioTable.h"
#include "TestHost.h"
#include "datadef/PlaySongInfo.h"
#include "datadef/SongListBase.h"
#include "download/AudioFileGenerator.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// 1678 seconds of the lossless level: 209,750,000 bytes.
const modules::SongCatalogue& BenchCatalogue() {
  static const modules::SongCatalogue catalogue(
      {{"music_bench", "Bench", "", "", 0, false, 1678, {3}}});
  return catalogue;
}

constexpr const char* kResource = "music_bench_8.ape";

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

// Side a is the module, side b curl: a ratio of at most 1/0.9 is a
// throughput of at least 0.9 times curl's.
const ScenarioRegistration kDownload("download: 200 MB", [](ScenarioTable& table) {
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
  const Side module{"download module",
                    [&] {
                      downloads.module().AddDownloadTasksWithLevels({&song}, {1}, {3}, "", false);
                      if (!PumpUntil(host.loop(),
                                     [&] { return !finished->GetSongInfoVector().empty(); },
                                     std::chrono::minutes(5))) {
                        std::fprintf(stderr, "the module's download did not finish\n");
                      }
                    },
                    [&] {
                      if (finished->GetSongInfoVector().empty()) return;
                      downloads.module().DeleteTasksWithFiles("已下载", {0}, 0);
                    }};
  const Side curl{"curl",
                  [&] {
                    if (!RunCurl(url, curl_out)) std::fprintf(stderr, "curl failed\n");
                  },
                  [&] { fs::remove(curl_out); }};
  table.AddPaired("A 200 MB download, module vs curl (throughput >= 0.9x)", AtMost(1.0 / 0.9),
                  module, curl);
});

}  // namespace
