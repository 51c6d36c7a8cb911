// The built jxhost, run as a user would: with a home it cannot write, with
// --help, with its build folder copied elsewhere.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ChildProcess.h"
#include "core/ConfigStore.h"

namespace {

namespace fs = std::filesystem;

// Runs the built program as a child process, with a folder per test named after the process and
// the test, so that tests running side by side do not share a home or a store.
class JxhostStartTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("jxhost-start-" + std::to_string(getpid()) + "-" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    // A home below a plain file cannot be made, whoever runs the test.
    std::ofstream(root_ / "file") << "not a folder";
  }
  void TearDown() override { fs::remove_all(root_); }

  // For runs that end by themselves, through --help or --run-ms. It checks that the child started
  // and did not time out, and leaves the exit code and the output to the test. XDG_DATA_HOME is
  // removed so that the home given here decides the default folder.
  ChildResult Run(std::vector<std::string> args, const fs::path& home) {
    ChildRun run;
    run.program = JXHOST_PROGRAM;
    run.args = std::move(args);
    run.set_env["HOME"] = home.string();
    run.unset_env = {"XDG_DATA_HOME"};
    ChildResult result = RunChild(run);
    EXPECT_TRUE(result.error.empty()) << result.error;
    EXPECT_FALSE(result.timed_out);
    return result;
  }

  // Lies below the plain file from SetUp, so creating it fails whatever rights the test has.
  fs::path UnwritableHome() const { return root_ / "file" / "home"; }

  fs::path root_;
};

TEST_F(JxhostStartTest, HelpListsEveryOptionAndMakesNoDataFolder) {
  const ChildResult result = Run({"--help"}, root_ / "home");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.out.find("usage: jxhost"), std::string::npos) << result.out;
  for (const char* option : {"--data", "--config", "--music", "--speed-limit",
                             "--dry-run-shutdown", "--really-shutdown", "--run-ms", "--module",
                             "--resources", "--help", "example:"}) {
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
  }
  // An empty home shows that the help is printed before any data folder is prepared.
  EXPECT_TRUE(fs::is_empty(root_ / "home")) << "--help only prints";
}

TEST_F(JxhostStartTest, AStopSignalEndsTheRunCleanlyAndKeepsTheStore) {
  // Each signal gets a data folder of its own, so the second round does not read what the first
  // one stored.
  for (const int signal : {SIGTERM, SIGINT}) {
    const fs::path data = root_ / ("data-" + std::to_string(signal));
    fs::create_directories(data);
    // The temporary store is closed at the end of this statement, before the child opens the same
    // file. The value serves as a marker that must still be there after the run.
    CConfigStore((data / "config.db").string()).Write("test", "before", "kept");

    ChildRun run;
    run.program = JXHOST_PROGRAM;
    run.args = {"--data", data.string(), "--music", (root_ / "music").string()};
    run.set_env["HOME"] = (root_ / "home").string();
    // The signal waits for this line, so it meets a host that has finished starting and not one
    // that is still loading.
    run.signal_after_output = "running until stopped";
    run.signal = signal;
    const ChildResult result = RunChild(run);
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_FALSE(result.timed_out) << "without --run-ms only the signal ends the run";
    EXPECT_TRUE(result.signalled);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const std::string stopping =
        std::string("stopping on ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT");
    EXPECT_NE(result.out.find(stopping), std::string::npos) << result.out;
    // The leading line break keeps "running until stopped" from matching, so this finds the
    // closing line alone.
    EXPECT_NE(result.out.find("\nstopped\n"), std::string::npos) << "the host closed in order";
    EXPECT_NE(result.out.find("page: downloadingpanel\n"), std::string::npos)
        << "what the channel shows is printed\n"
        << result.out;
    EXPECT_NE(result.out.find("library: "), std::string::npos) << result.out;

    // Opened after the child has ended, so it reads what really reached the file. The marker must
    // have survived, and "0", the normal window mode, must have been added at closing.
    CConfigStore after((data / "config.db").string());
    EXPECT_EQ(after.Read("test", "before").value_or(""), "kept");
    EXPECT_EQ(after.Read("jxhost.mainframe", "windowmode").value_or(""), "0")
        << "what the host writes as it closes is stored";
    // The store renames a damaged file with "corrupt" in the name, so the absence of such a file
    // shows that the host found its store intact and left it so.
    for (const auto& entry : fs::directory_iterator(data)) {
      EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
          << entry.path();
    }
  }
}

TEST_F(JxhostStartTest, AnUnwritableHomeNamesTheFolderAndRunsInMemory) {
  // A home that cannot be used is no reason to fail: the run still reaches the screen and exits
  // with 0, and the trouble is told on the error output.
  const ChildResult result = Run({"--run-ms", "100"}, UnwritableHome());
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // With XDG_DATA_HOME unset, the default data folder is .local/share/uidownload below HOME.
  const std::string folder = (UnwritableHome() / ".local" / "share" / "uidownload").string();
  EXPECT_NE(result.err.find("cannot make the folder " + folder + " (Not a directory)"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.out.find("logs: in memory"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("channel on screen"), std::string::npos) << result.out;
}

TEST_F(JxhostStartTest, TheNamedStoreAndTheLogsBesideItServeDespiteAnUnwritableHome) {
  const fs::path data = root_ / "data";
  // The data folder does not exist yet, so the host has to create it for the named store. Since
  // the store's folder then serves as the data folder, the unusable home is not needed.
  const ChildResult result =
      Run({"--config", (data / "config.db").string(), "--run-ms", "100"}, UnwritableHome());
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(fs::exists(data / "config.db"));
  // The closing line break makes sure that the path ends there and is not just the start of a
  // longer one.
  EXPECT_NE(result.out.find("logs: " + data.string() + "\n"), std::string::npos)
      << "the logs go beside the store in use, not to the home's data folder\n"
      << result.out;
  EXPECT_FALSE(fs::exists(root_ / "file" / "home"));
}

TEST_F(JxhostStartTest, AStoreFolderThatCannotBeMadeKeepsSettingsInMemory) {
  const fs::path folder = root_ / "file" / "data";
  // The reverse of the test above: the home is usable but the named folder is not. The logs are
  // expected in memory as well, so the host does not quietly turn to the home's data folder.
  const ChildResult result =
      Run({"--config", (folder / "config.db").string(), "--run-ms", "100"}, root_ / "home");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("cannot make the folder " + folder.string()), std::string::npos)
      << result.err;
  EXPECT_NE(result.out.find("logs: in memory"), std::string::npos) << result.out;
}

TEST_F(JxhostStartTest, ACopiedBuildRunsOnItsOwnLibraries) {
  const fs::path copy = root_ / "copy";
  fs::create_directories(copy);
  // The program, the module and the host library end up side by side in one folder, with the skin
  // beside them. The copy can work only if each is looked up relative to the program and not at
  // its build location.
  for (const char* file : {JXHOST_PROGRAM, UIDOWNLOAD_MODULE, JXHOST_LIBRARY}) {
    fs::copy(file, copy / fs::path(file).filename());
  }
  fs::copy(fs::path(UIDOWNLOAD_BINARY_DIR) / "skin", copy / "skin", fs::copy_options::recursive);

  ChildRun run;
  run.program = (copy / "jxhost").string();
  // No module or resource path is given, so the copy has to find both by itself. The in-memory
  // store keeps the run from leaving a settings file.
  run.args = {"--config", ":memory:", "--run-ms", "100"};
  run.set_env["HOME"] = (root_ / "home").string();
  // The loader tells which file each library came from.
  run.set_env["LD_DEBUG"] = "libs";
  const ChildResult result = RunChild(run);
  ASSERT_TRUE(result.error.empty()) << result.error;
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // The host prints the full path of the module it loaded, which must be the copied one. The build
  // folder still exists, so a fixed path to it would load without any error, and only the path
  // tells the difference.
  EXPECT_NE(result.out.find("loaded " + (copy / "libUIDownload.so").string()), std::string::npos)
      << result.out;
  // With LD_DEBUG=libs the loader writes an "calling init" line with the full path of each library
  // to the error output. It is the way to see which copy of the host library was taken.
  EXPECT_NE(result.err.find("calling init: " + (copy / "libJxHost.so").string()),
            std::string::npos)
      << "the copy's host library serves the copy";
}

}  // namespace
