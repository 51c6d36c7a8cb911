// The local library at scale. Start-up: 100,000 stored songs loaded into the
// root list, its groups and the local song table, against a plain SELECT of
// the same rows (goal: at most 1 s). Scanning: 10,000 generated, tagged
// files scanned into an empty library, against a bare loop of TagLib
// FileRef reads of the same files with a warm cache (goal: at least 0.85 of
// its throughput, so at most 1.18 of its time). Both sides run on the
// scanner's thread or the main one, so CPU time is the process's.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "local/LocalMusicList.h"
#include "PumpUntil.h"
#include "TestHost.h"
#include "library/LibraryStore.h"
#include "library/LocalMusicModule.h"
#include "library/TagWriter.h"
#include "ui/List.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStoredSongs = 100000;
constexpr int kScannedFiles = 10000;
constexpr int kFilesPerFolder = 100;

// A folder under the system's temporary folder, removed at exit.
class BenchFolder {
 public:
  explicit BenchFolder(const std::string& name)
      : path_(fs::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~BenchFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const BenchFolder& StoredLibrary() {
  static const BenchFolder folder = [] {
    BenchFolder made("uidownload-bench-library");
    modules::LibraryStore store((made.path() / "library.db").string());
    std::vector<modules::TrackRecord> batch;
    for (int i = 0; i < kStoredSongs; ++i) {
      modules::TrackRecord track;
      track.path = "/music/歌手" + std::to_string(i % 700) + "/专辑" + std::to_string(i % 3000) +
                   "/歌曲" + std::to_string(i) + ".mp3";
      track.size = 4000000 + i;
      track.mtime_ns = 1700000000LL * 1000000000 + i;
      track.title = "歌曲" + std::to_string(i);
      track.artist = "歌手" + std::to_string(i % 700);
      track.album = "专辑" + std::to_string(i % 3000);
      track.format = 2;
      track.sample_rate_hz = 44100;
      track.bit_rate_kbps = 320;
      track.length_ms = 240000;
      track.added = 1700000000 + i;
      batch.push_back(std::move(track));
      if (batch.size() == 1000) {
        store.WriteTracks(batch);
        batch.clear();
      }
    }
    return made;
  }();
  return folder;
}

// Side 0 is the bare baseline, side 1 the module; the module's work runs
// on its own thread too, so time is the process's, and real time is shown.
void BareSideAndModuleSide(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("module")
      ->Arg(0)
      ->Arg(1)
      ->MeasureProcessCPUTime()
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
}

void BM_LibraryStartup(benchmark::State& state) {
  const fs::path data = StoredLibrary().path();
  TestHost host;
  CLocalMusicList table;
  auto* rows = host.Find<CListUI>("localmusicList");
  for (auto _ : state) {
    if (state.range(0) == 0) {
      sqlite3* db = nullptr;
      sqlite3_open((data / "library.db").c_str(), &db);
      sqlite3_stmt* query = nullptr;
      sqlite3_prepare_v2(db,
                         "SELECT id, root_id, path, size, mtime, title, artist, album, format, "
                         "sample_rate, bit_rate, length_ms, added, state FROM tracks ORDER BY id",
                         -1, &query, nullptr);
      std::int64_t sum = 0;
      while (sqlite3_step(query) == SQLITE_ROW) {
        for (int column = 0; column < 14; ++column) {
          sum += sqlite3_column_type(query, column) == SQLITE_TEXT
                     ? sqlite3_column_bytes(query, column)
                     : sqlite3_column_int64(query, column);
        }
      }
      benchmark::DoNotOptimize(sum);
      sqlite3_finalize(query);
      sqlite3_close(db);
      continue;
    }
    auto library = std::make_unique<modules::LocalMusicModule>(
        modules::LocalMusicModule::Options{data.string(), {}}, host.loop());
    host.data().Register("modlocalmusicdata", library.get());
    PumpUntil(host.loop(), [&] { return library->loaded(); });
    if (rows->GetCount() != kStoredSongs) state.SkipWithError("the local table is not filled");
    state.PauseTiming();
    host.data().Register("modlocalmusicdata", &host.local());
    host.Send("modlocalmusicobserver", 1, {JxLib::Variant(host.local().root())});
    library.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kStoredSongs);
}
BENCHMARK(BM_LibraryStartup)->Apply(BareSideAndModuleSide);

const std::vector<std::string>& ScannedFiles(const fs::path& music) {
  static const std::vector<std::string> files = [&music] {
    std::vector<std::string> made;
    for (int i = 0; i < kScannedFiles; ++i) {
      const fs::path folder = music / ("歌手" + std::to_string(i / kFilesPerFolder));
      fs::create_directories(folder);
      const std::string path = (folder / ("歌曲" + std::to_string(i) + ".mp3")).string();
      AudioFiles::WriteMp3(path, 10);
      modules::TagWriter::Write(path, "歌曲" + std::to_string(i),
                                "歌手" + std::to_string(i / kFilesPerFolder), "专辑");
      made.push_back(path);
    }
    return made;
  }();
  return files;
}

void BM_LibraryScan(benchmark::State& state) {
  static const BenchFolder music("uidownload-bench-music");
  const std::vector<std::string>& files = ScannedFiles(music.path());
  TestHost host;
  host.config().SetConfigInt("localmusiclib", "scantype", 1);
  int run = 0;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      int read = 0;
      for (const std::string& path : files) {
        TagLib::FileRef file(path.c_str());
        read += !file.isNull() && file.audioProperties() && !file.tag()->title().isEmpty();
      }
      if (read != kScannedFiles) state.SkipWithError("a file did not read");
      continue;
    }
    state.PauseTiming();
    auto library = std::make_unique<modules::LocalMusicModule>(
        modules::LocalMusicModule::Options{host.temp_dir() + "scan-" + std::to_string(run++),
                                           {music.path().string()}},
        host.loop());
    PumpUntil(host.loop(), [&] { return library->loaded(); });
    state.ResumeTiming();
    library->StartScan();
    PumpUntil(host.loop(), [&] { return library->GetWorkState() == kLocalIdle; });
    state.PauseTiming();
    if (library->GetSongCount() != kScannedFiles) state.SkipWithError("a file was not scanned");
    library.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kScannedFiles);
}
BENCHMARK(BM_LibraryScan)->Apply(BareSideAndModuleSide);

}  // namespace
