// The library store killed while it writes: a child process writes batches
// of tracks (through the store directly, and through a real scan) and
// reports each batch once its write returned; it is killed with SIGKILL
// after a random number of reported batches, and the store must open with
// every reported batch in it.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "library/LibraryScanner.h"
#include "library/LibrarySongs.h"
#include "library/LibraryStore.h"
#include "os/Clock.h"
#include "os/UiLoop.h"

namespace {

namespace fs = std::filesystem;
using modules::LibraryStore;
using modules::TrackRecord;

constexpr int kWaitMs = 5000;

// One line per stored batch: its paths, each ended by a tab.
void ReportBatch(int report_fd, const std::vector<TrackRecord>& tracks) {
  std::string line;
  for (const TrackRecord& track : tracks) line += track.path + "\t";
  line += "\n";
  if (write(report_fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(4);
}

// Full lines from `fd`, `wanted` of them (or, with -1, all until it closes);
// a line cut by the kill stays in `pending`.
std::vector<std::string> ReadLines(int fd, int wanted, std::string& pending) {
  std::vector<std::string> lines;
  char buffer[4096];
  while (wanted < 0 || static_cast<int>(lines.size()) < wanted) {
    const std::size_t end = pending.find('\n');
    if (end != std::string::npos) {
      lines.push_back(pending.substr(0, end));
      pending.erase(0, end + 1);
      continue;
    }
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, kWaitMs) <= 0) break;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    pending.append(buffer, static_cast<size_t>(got));
  }
  return lines;
}

// Runs `write_batches` in a child that reports on the descriptor it is
// given, kills the child once `batches` reports arrived, and returns every
// full report it made.
std::vector<std::string> KillAfterBatches(const std::function<void(int report_fd)>& write_batches,
                                          int batches) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    write_batches(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  std::string pending;
  std::vector<std::string> lines = ReadLines(fds[0], batches, pending);
  if (child > 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  // Reports made between the last read and the kill count too.
  for (std::string& line : ReadLines(fds[0], -1, pending)) lines.push_back(std::move(line));
  close(fds[0]);
  return lines;
}

void ExpectStored(const std::string& path, const std::vector<std::string>& reports) {
  LibraryStore store(path);
  ASSERT_FALSE(store.in_memory()) << "the killed store opens";
  std::set<std::string> stored;
  for (const TrackRecord& track : store.LoadTracks()) stored.insert(track.path);
  for (const std::string& report : reports) {
    std::size_t start = 0;
    for (std::size_t tab = report.find('\t'); tab != std::string::npos;
         tab = report.find('\t', start)) {
      const std::string one = report.substr(start, tab - start);
      ASSERT_TRUE(stored.count(one)) << one;
      start = tab + 1;
    }
  }
}

class LibraryStoreKillTest : public testing::Test {
 protected:
  LibraryStoreKillTest()
      : folder_(fs::temp_directory_path() / ("library-kill-" + std::to_string(getpid()))),
        path_((folder_ / "library.db").string()) {
    fs::create_directories(folder_);
  }
  ~LibraryStoreKillTest() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path folder_;
  std::string path_;
  std::mt19937 random_{14};
};

TEST_F(LibraryStoreKillTest, EveryBatchWrittenBeforeASigkillIsThere) {
  constexpr int kTracksPerBatch = 40;
  std::uniform_int_distribution<int> batches_before_kill(1, 30);
  std::vector<std::string> reports;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int wanted = batches_before_kill(random_);
    const auto write_forever = [&](int report_fd) {
      LibraryStore store(path_);
      for (int batch = 0;; ++batch) {
        std::vector<TrackRecord> tracks(kTracksPerBatch);
        for (int i = 0; i < kTracksPerBatch; ++i) {
          tracks[i].path = "/music/r" + std::to_string(round) + "/b" + std::to_string(batch) +
                           "/t" + std::to_string(i) + ".mp3";
          tracks[i].title = "歌" + std::to_string(i);
          tracks[i].added = 100;
        }
        if (!store.WriteTracks(tracks)) _exit(3);
        ReportBatch(report_fd, tracks);
      }
    };
    std::vector<std::string> lines = KillAfterBatches(write_forever, wanted);
    ASSERT_GE(static_cast<int>(lines.size()), wanted) << "the child wrote its batches";
    reports.insert(reports.end(), lines.begin(), lines.end());
    ExpectStored(path_, reports);
  }
}

// Reports each batch that the scan stored, and ends the run with the scan.
class ReportingDelegate : public modules::LibraryScanner::Delegate {
 public:
  ReportingDelegate(os::UiLoop& loop, int report_fd) : loop_(loop), report_fd_(report_fd) {}

  // modules::LibraryScanner::Delegate:
  void OnLibraryLoaded(std::unique_ptr<modules::LibrarySongs> songs) override {}
  void OnScanFolder(const std::string& folder) override {}
  void OnTracksFound(std::vector<TrackRecord> tracks) override { ReportBatch(report_fd_, tracks); }
  void OnTrackStates(std::vector<std::int64_t> ids, modules::TrackState state) override {}
  void OnScanFinished(const modules::ScanSummary& summary) override { loop_.Quit(); }

 private:
  os::UiLoop& loop_;
  int report_fd_;
};

TEST_F(LibraryStoreKillTest, EveryBatchAScanStoredBeforeASigkillIsThere) {
  const fs::path music = folder_ / "music";
  for (int i = 0; i < 1500; ++i) {
    const fs::path sub = music / ("f" + std::to_string(i / 100));
    fs::create_directories(sub);
    AudioFiles::WriteMp3((sub / ("s" + std::to_string(i) + ".mp3")).string(), 2);
  }
  const auto scan = [&](int report_fd) {
    os::UiLoop loop(std::make_unique<os::SteadyClock>());
    LibraryStore store(path_);
    ReportingDelegate delegate(loop, report_fd);
    modules::LibraryScanner scanner(store, loop, delegate);
    modules::ScanRequest request;
    request.roots = {music.string()};
    request.explicit_choice = true;
    scanner.Scan(request);
    loop.Run();
  };
  std::uniform_int_distribution<int> batches_before_kill(1, 4);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Each round starts from no library, so that the scan writes again.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path_ + suffix);
    const std::vector<std::string> reports = KillAfterBatches(scan, batches_before_kill(random_));
    ASSERT_FALSE(reports.empty()) << "the scan stored a batch";
    ExpectStored(path_, reports);
  }
}

}  // namespace
