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
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "AudioFiles.h"
#include "library/LibraryScanner.h"
#include "library/LibraryStore.h"
#include "library/LibrarySongs.h"
#include "os/Clock.h"
#include "os/UiLoop.h"

namespace {

namespace fs = std::filesystem;
using modules::LibraryStore;
using modules::TrackRecord;

constexpr int kTracksPerBatch = 40;
constexpr int kRounds = 6;
// Limits each single wait for the child, so a stuck child ends the reading and does not hang the
// test.
constexpr int kWaitMs = 5000;

// The path is built from the three numbers alone, so the parent can work out which tracks must
// exist and the child needs to report only a count.
std::string TrackPath(int round, int batch, int track) {
  return "/music/r" + std::to_string(round) + "/b" + std::to_string(batch) + "/t" +
         std::to_string(track) + ".mp3";
}

[[noreturn]] void WriteBatchesForever(const std::string& path, int round, int report_fd) {
  LibraryStore store(path);
  for (int batch = 0;; ++batch) {
    std::vector<TrackRecord> tracks(kTracksPerBatch);
    for (int i = 0; i < kTracksPerBatch; ++i) {
      tracks[i].path = TrackPath(round, batch, i);
      tracks[i].title = "歌" + std::to_string(i);
      tracks[i].added = 100;
    }
    // The report must follow the successful write. In the other order, a kill between the two
    // would count a batch that was never stored. The child leaves through _exit so that it runs
    // none of the exit handlers inherited from the test process.
    if (!store.WriteTracks(tracks)) _exit(3);
    const char done = 'b';
    if (write(report_fd, &done, 1) != 1) _exit(4);
  }
}

// Reads batch reports until `wanted` arrived (or the child ended, with
// `wanted` < 0: until the pipe closes); the number read.
int ReadReports(int fd, int wanted) {
  int read_count = 0;
  while (wanted < 0 || read_count < wanted) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, kWaitMs) <= 0) break;
    char buffer[256];
    // One byte stands for one batch. With a target, bytes are taken singly so that the count stops
    // exactly there and later reports stay in the pipe for the final drain.
    const ssize_t got = read(fd, buffer, wanted < 0 ? sizeof buffer : 1);
    // Zero means that every write end is closed, which is how the drain after the kill ends.
    if (got <= 0) break;
    read_count += static_cast<int>(got);
  }
  return read_count;
}

TEST(LibraryStoreKillTest, EveryBatchWrittenBeforeASigkillIsThere) {
  const fs::path folder = fs::temp_directory_path() / ("library-kill-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string path = (folder / "library.db").string();
  // The fixed seed repeats the same targets in every run, though the exact moment of the kill
  // still depends on timing.
  std::mt19937 random(14);
  std::uniform_int_distribution<int> batches_before_kill(1, 30);
  // Kept across rounds because all rounds write to the same store: each reopening also checks that
  // batches from earlier rounds survived the newer kill.
  std::vector<int> reported(kRounds, 0);

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteBatchesForever(path, round, fds[1]);
    }
    // The parent has to give up its own write end. Otherwise the drain would never see the pipe
    // close and would sit out the full wait.
    close(fds[1]);
    const int wanted = batches_before_kill(random);
    reported[round] = ReadReports(fds[0], wanted);
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped it can report nothing more, so the drain that follows gets a final
    // count.
    waitpid(child, &status, 0);
    // Batches reported between the last read and the kill count too.
    reported[round] += ReadReports(fds[0], -1);
    close(fds[0]);
    ASSERT_GE(reported[round], wanted) << "the child wrote its batches";
    // A child that stopped by itself after a failed write or report would have exited normally.
    EXPECT_TRUE(WIFSIGNALED(status));

    // The store is closed at the end of the round, so no open store is carried into the next fork.
    LibraryStore store(path);
    ASSERT_FALSE(store.in_memory()) << "the killed store opens";
    std::set<std::string> paths;
    for (const TrackRecord& track : store.LoadTracks()) paths.insert(track.path);
    for (int r = 0; r <= round; ++r) {
      // Only reported batches are required. The store may also hold one that was written just
      // before the kill but not yet reported.
      for (int batch = 0; batch < reported[r]; ++batch) {
        for (int i = 0; i < kTracksPerBatch; ++i) {
          ASSERT_TRUE(paths.count(TrackPath(r, batch, i))) << TrackPath(r, batch, i);
        }
      }
    }
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

// Reports, one line per batch, the paths of each batch that the scan stored.
class ReportingDelegate : public modules::LibraryScanner::Delegate {
 public:
  ReportingDelegate(os::UiLoop& loop, int report_fd) : loop_(loop), report_fd_(report_fd) {}

  // modules::LibraryScanner::Delegate:
  void OnLibraryLoaded(std::unique_ptr<modules::LibrarySongs> songs) override {}
  void OnScanFolder(const std::string& folder) override {}
  void OnTracksFound(std::vector<TrackRecord> tracks) override {
    std::string line;
    for (const TrackRecord& track : tracks) line += track.path + "\t";
    line += "\n";
    // The whole batch goes out as one line, with a tab after each path. A partial write ends the
    // child, since further lines would run into the cut one.
    if (write(report_fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(4);
  }
  void OnTrackStates(std::vector<std::int64_t> ids, modules::TrackState state) override {}
  // If the scan finishes before the kill arrives, this ends the loop and the child exits with 0.
  void OnScanFinished(const modules::ScanSummary& summary) override { loop_.Quit(); }

 private:
  os::UiLoop& loop_;
  int report_fd_;
};

[[noreturn]] void ScanUntilKilled(const std::string& path, const std::string& music, int report_fd) {
  os::UiLoop loop(std::make_unique<os::SteadyClock>());
  LibraryStore store(path);
  ReportingDelegate delegate(loop, report_fd);
  {
    // The inner scope destroys the scanner before _exit, which would not run the destructors of
    // local objects.
    modules::LibraryScanner scanner(store, loop, delegate);
    modules::ScanRequest request;
    request.roots = {music};
    request.explicit_choice = true;
    scanner.Scan(request);
    loop.Run();
  }
  _exit(0);
}

// Full lines from `fd`, `wanted` of them (or, with -1, all until it closes);
// a line cut by the kill is dropped.
std::vector<std::string> ReadLines(int fd, int wanted, std::string& pending) {
  std::vector<std::string> lines;
  char buffer[4096];
  while (wanted < 0 || static_cast<int>(lines.size()) < wanted) {
    // Text already received is used up before the pipe is read again, because one read can bring
    // several lines. The remainder stays with the caller, so a line begun in one call can be
    // completed in the next.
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

TEST(LibraryStoreKillTest, EveryBatchAScanStoredBeforeASigkillIsThere) {
  const fs::path folder =
      fs::temp_directory_path() / ("library-scan-kill-" + std::to_string(getpid()));
  const fs::path music = folder / "music";
  constexpr int kFiles = 1500;
  for (int i = 0; i < kFiles; ++i) {
    // A hundred files go into each folder, so 1500 files fill f0 to f14.
    const fs::path sub = music / ("f" + std::to_string(i / 100));
    fs::create_directories(sub);
    AudioFiles::WriteMp3((sub / ("s" + std::to_string(i) + ".mp3")).string(), 2);
  }
  const std::string path = (folder / "library.db").string();
  std::mt19937 random(14);
  std::uniform_int_distribution<int> batches_before_kill(1, 4);

  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Each round starts from no library, so that the scan writes again.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      ScanUntilKilled(path, music.string(), fds[1]);
    }
    close(fds[1]);
    std::string pending;
    std::vector<std::string> batches = ReadLines(fds[0], batches_before_kill(random), pending);
    kill(child, SIGKILL);
    // The exit status is not checked, as a quick scan may have ended before the signal.
    waitpid(child, nullptr, 0);
    for (std::string& line : ReadLines(fds[0], -1, pending)) batches.push_back(std::move(line));
    close(fds[0]);
    ASSERT_FALSE(batches.empty()) << "the scan stored a batch";

    LibraryStore store(path);
    ASSERT_FALSE(store.in_memory()) << "the killed store opens";
    std::set<std::string> stored;
    for (const TrackRecord& track : store.LoadTracks()) stored.insert(track.path);
    for (const std::string& batch : batches) {
      std::size_t start = 0;
      // Every path is followed by a tab, so the last one is checked too: in "a\tb\t" the tabs at 1
      // and 3 yield "a" and "b".
      for (std::size_t tab = batch.find('\t'); tab != std::string::npos;
           tab = batch.find('\t', start)) {
        ASSERT_TRUE(stored.count(batch.substr(start, tab - start))) << batch.substr(start, tab - start);
        start = tab + 1;
      }
    }
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
