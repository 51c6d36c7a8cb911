// The library store killed while it writes: a child process writes batches
// of tracks as a scan does and reports each batch once its write returned;
// it is killed with SIGKILL after a random number of reported batches, and
// the store must open with every reported batch in it.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "library/LibraryStore.h"

namespace {

namespace fs = std::filesystem;
using modules::LibraryStore;
using modules::TrackRecord;

constexpr int kTracksPerBatch = 40;
constexpr int kRounds = 6;
constexpr int kWaitMs = 5000;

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
    const ssize_t got = read(fd, buffer, wanted < 0 ? sizeof buffer : 1);
    if (got <= 0) break;
    read_count += static_cast<int>(got);
  }
  return read_count;
}

TEST(LibraryStoreKillTest, EveryBatchWrittenBeforeASigkillIsThere) {
  const fs::path folder = fs::temp_directory_path() / ("library-kill-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string path = (folder / "library.db").string();
  std::mt19937 random(14);
  std::uniform_int_distribution<int> batches_before_kill(1, 30);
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
    close(fds[1]);
    const int wanted = batches_before_kill(random);
    reported[round] = ReadReports(fds[0], wanted);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Batches reported between the last read and the kill count too.
    reported[round] += ReadReports(fds[0], -1);
    close(fds[0]);
    ASSERT_GE(reported[round], wanted) << "the child wrote its batches";
    EXPECT_TRUE(WIFSIGNALED(status));

    LibraryStore store(path);
    ASSERT_FALSE(store.in_memory()) << "the killed store opens";
    std::set<std::string> paths;
    for (const TrackRecord& track : store.LoadTracks()) paths.insert(track.path);
    for (int r = 0; r <= round; ++r) {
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

}  // namespace
