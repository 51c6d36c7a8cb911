// The built jxhost killed with SIGKILL in the middle of its transfers, then
// started again on the same data folder: its tasks come back and resume
// from the part files' lengths, and the finished files have the right
// bytes. Downloads come from a catalogue server in this process (the
// --catalogue switch), so that the test sees the requests of both runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "LoopbackDownloads.h"
#include "download/CatalogueServer.h"
#include "download/SongCatalogue.h"

namespace {

namespace fs = std::filesystem;

// The demo tasks of a first run, at 128 kbps.
constexpr const char* kResources[] = {"music_1001_2.mp3", "music_1002_2.mp3",
                                      "music_1003_2.mp3"};
// The part file of music_1002, the task whose progress line triggers the kill below.
constexpr const char* kWatchedPart = "刘若英 - 后来.mp3.part";

// Counts the places where part begins in text. The search moves on by one character, so
// overlapping matches count too: "aa" is found twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Both runs of the host share one data folder, one home and one server, which is what allows the
// second run to continue the first. root_ is declared before server_ because the server's folders
// are built from it.
class JxhostKillTest : public testing::Test {
 protected:
  JxhostKillTest()
      : root_(fs::temp_directory_path() / ("jxhost-kill-" + std::to_string(getpid()))),
        server_(modules::SongCatalogue::Shipped(), (root_ / "served/").string(),
                (root_ / "certificate/").string()) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    fs::create_directories(root_ / "music");
    std::string error;
    // A constructor cannot use ASSERT, which returns from the function, so a failed start is
    // recorded here and the test body still runs.
    EXPECT_TRUE(server_.Start(error)) << error;
  }
  ~JxhostKillTest() override {
    // The server stops before its served files are deleted from under it.
    server_.Stop();
    fs::remove_all(root_);
  }

  // Both runs use this same command line and environment. HOME points into the test folder, which
  // puts the saved songs there, and XDG_DATA_HOME is removed so that a value from the developer's
  // session cannot take effect.
  ChildRun Run() const {
    ChildRun run;
    run.program = JXHOST_PROGRAM;
    run.args = {"--data", (root_ / "data").string(), "--music", (root_ / "music").string(),
                "--catalogue", server_.http_url()};
    run.set_env["HOME"] = (root_ / "home").string();
    run.unset_env = {"XDG_DATA_HOME"};
    return run;
  }

  fs::path SaveFolder() const { return root_ / "home" / "Music" / "UIDownload"; }

  fs::path root_;
  modules::CatalogueServer server_;
};

TEST_F(JxhostKillTest, AKilledHostResumesItsTransfersFromThePartFiles) {
  // The slow rate leaves the transfers unfinished when the kill comes.
  server_.SetSpeedLimit(40000);
  ChildRun first = Run();
  // A prefix match: it fires on 1% and equally on 10% to 19%, so a progress line that skips 1%
  // does not make the test wait in vain.
  first.signal_after_output = "(music_1002): downloading 1";
  first.signal = SIGKILL;
  const ChildResult killed = RunChild(first);
  ASSERT_TRUE(killed.error.empty()) << killed.error;
  ASSERT_TRUE(killed.signalled) << killed.out << killed.err;
  // The line breaks on both sides matter, since a host without a time limit also prints "running
  // until stopped", whose last word must not count.
  EXPECT_EQ(killed.out.find("\nstopped\n"), std::string::npos) << "the host had no chance to close";
  const fs::path part = SaveFolder() / kWatchedPart;
  ASSERT_TRUE(fs::exists(part));
  // Taken after the host is dead, so the length can no longer grow. The second run must ask for
  // exactly the bytes from here on.
  const std::uintmax_t reached = fs::file_size(part);
  ASSERT_GT(reached, 0u) << "what the host showed was on disk";

  server_.SetSpeedLimit(0);
  ChildRun second = Run();
  // One finished line per demo task, three in all. Then an ordinary stop signal ends the host,
  // which must exit with 0.
  second.signal_when = [](const std::string& out) { return Count(out, "): finished") >= 3; };
  second.signal = SIGTERM;
  const ChildResult resumed = RunChild(second);
  ASSERT_TRUE(resumed.error.empty()) << resumed.error;
  ASSERT_TRUE(resumed.signalled) << "every task finished\n" << resumed.out << resumed.err;
  EXPECT_EQ(resumed.exit_code, 0) << resumed.err;

  const std::vector<std::string> ranges = server_.SeenRanges();
  // With 5000 bytes on disk the request reads "bytes=5000-", an open range from the first missing
  // byte to the end. A restart from zero would not produce this entry.
  EXPECT_NE(std::find(ranges.begin(), ranges.end(), "bytes=" + std::to_string(reached) + "-"),
            ranges.end())
      << "the second run resumed from the part file's length";
  // Keyed by whole file contents, because the saved files are named after artist and title while
  // the served ones carry resource names. Comparing the bytes needs no mapping between the two.
  std::map<std::string, int> served;
  for (const char* resource : kResources) {
    served[LoopbackDownloads::ReadFile(server_.FilePath(resource))] = 0;
  }
  int files = 0;
  // For a name ending in ".mp3.part" extension() gives ".part", so a leftover fails the first
  // check. A file joined at the wrong offset fails the second.
  for (const auto& entry : fs::directory_iterator(SaveFolder())) {
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(entry.path().extension(), ".mp3") << "no part file is left";
    EXPECT_EQ(served.count(LoopbackDownloads::ReadFile(entry.path().string())), 1u)
        << "a finished file has a served file's bytes";
    ++files;
  }
  EXPECT_EQ(files, 3);
}

}  // namespace
