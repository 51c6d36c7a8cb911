// The built jxhost, run as a user would: with a home it cannot write, with
// --help, with its build folder copied elsewhere or without its web files,
// twice on one data folder, on a data folder that others could read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "ChildProcess.h"
#include "core/ConfigStore.h"

namespace {

namespace fs = std::filesystem;

// What the build puts beside the program for it to load and serve.
constexpr const char* kServedFolders[] = {"skin", "web", "webdata", "res"};

// Gives each test a scratch folder with an empty home in it and runs the built program there as a
// child process. The tests judge it from outside, by exit code, printed text and the files left
// behind, so the wording of jxhost's messages is part of what they fix.
class JxhostStartTest : public testing::Test {
 protected:
  // The process id and the test's name keep test processes that run side by side apart. The folder
  // is cleared first because an aborted run with the same id may have left one behind.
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

  // Runs jxhost to its end with `home` as HOME. The XDG variables are removed so that the default
  // folders follow from HOME and not from the desktop of whoever runs the tests. A timeout counts
  // as a failure, so the arguments must make the run end by itself, by --run-ms, --help or a
  // refused start. The checks are EXPECT because ASSERT returns without a value, which does not
  // compile in a function that returns one.
  ChildResult Run(std::vector<std::string> args, const fs::path& home) {
    ChildRun run;
    run.program = JXHOST_PROGRAM;
    run.args = std::move(args);
    run.set_env["HOME"] = home.string();
    run.unset_env = {"XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    ChildResult result = RunChild(run);
    EXPECT_TRUE(result.error.empty()) << result.error;
    EXPECT_FALSE(result.timed_out);
    return result;
  }

  // Making a folder here fails with "Not a directory", the reason that a test below looks for.
  // Taking away write permission would not do, since root may write anyway.
  fs::path UnwritableHome() const { return root_ / "file" / "home"; }

  fs::path root_;
};

TEST_F(JxhostStartTest, HelpListsEveryOptionAndMakesNoDataFolder) {
  const ChildResult result = Run({"--help"}, root_ / "home");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.out.find("usage: jxhost"), std::string::npos) << result.out;
  for (const char* option : {"--data", "--config", "--music", "--save-folder", "--speed-limit",
                             "--dry-run-shutdown", "--really-shutdown", "--run-ms", "--module",
                             "--resources", "--port", "--open", "--catalogue", "--test-queries",
                             "--help", "example:"}) {
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
  }
  // The home must exist for this check, because is_empty throws on a missing path; SetUp has made
  // it.
  EXPECT_TRUE(fs::is_empty(root_ / "home")) << "--help only prints";
}

TEST_F(JxhostStartTest, AStopSignalEndsTheRunCleanlyAndKeepsTheStore) {
  for (const int signal : {SIGTERM, SIGINT}) {
    // Each signal gets its own data folder, so that the second round cannot pass on what the first
    // one stored.
    const fs::path data = root_ / ("data-" + std::to_string(signal));
    fs::create_directories(data);
    // The store is a temporary that is destroyed at the end of this statement, so it is closed
    // again before jxhost opens the same file.
    CConfigStore((data / "config.db").string()).Write("test", "before", "kept");

    ChildRun run;
    run.program = JXHOST_PROGRAM;
    run.args = {"--data", data.string(), "--music", (root_ / "music").string()};
    run.set_env["HOME"] = (root_ / "home").string();
    // The signal waits for this text, which shows that start-up is over; sent earlier, it could
    // hit a process that does not handle it yet.
    run.signal_after_output = "running until stopped";
    run.signal = signal;
    const ChildResult result = RunChild(run);
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_FALSE(result.timed_out) << "without --run-ms only the signal ends the run";
    EXPECT_TRUE(result.signalled);
    // A code of 0 means that jxhost caught the signal and returned from its own shutdown. The
    // default action of either signal would have killed the process.
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const std::string stopping =
        std::string("stopping on ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT");
    EXPECT_NE(result.out.find(stopping), std::string::npos) << result.out;
    // The line break in front matters: "running until stopped" ends in the same word and would
    // satisfy a search for "stopped" alone.
    EXPECT_NE(result.out.find("\nstopped\n"), std::string::npos) << "the host closed in order";
    EXPECT_NE(result.out.find("page: downloadingpanel\n"), std::string::npos)
        << "what the channel shows is printed\n"
        << result.out;
    EXPECT_NE(result.out.find("library: "), std::string::npos) << result.out;

    CConfigStore after((data / "config.db").string());
    EXPECT_EQ(after.Read("test", "before").value_or(""), "kept");
    EXPECT_EQ(after.Read("jxhost.mainframe", "windowmode").value_or(""), "0")
        << "what the host writes as it closes is stored";
    for (const auto& entry : fs::directory_iterator(data)) {
      EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
          << entry.path();
    }
  }
}

TEST_F(JxhostStartTest, AnUnwritableHomeNamesTheFolderAndRunsInMemory) {
  const ChildResult result = Run({"--run-ms", "100"}, UnwritableHome());
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // The default data folder when XDG_DATA_HOME is unset: .local/share/uidownload below HOME.
  // jxhost warns about it and still ends with 0, so an unusable default is no reason to refuse the
  // start.
  const std::string folder = (UnwritableHome() / ".local" / "share" / "uidownload").string();
  EXPECT_NE(result.err.find("cannot make the folder " + folder + " (Not a directory)"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.out.find("logs: in memory"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("channel on screen"), std::string::npos) << result.out;
}

TEST_F(JxhostStartTest, TheNamedStoreAndTheLogsBesideItServeDespiteAnUnwritableHome) {
  const fs::path data = root_ / "data";
  // Nothing has made the data folder yet, so jxhost has to create it for the named store. The home
  // stays unusable here, which shows that --config alone is enough to keep both settings and logs
  // on disk.
  const ChildResult result =
      Run({"--config", (data / "config.db").string(), "--run-ms", "100"}, UnwritableHome());
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(fs::exists(data / "config.db"));
  EXPECT_NE(result.out.find("logs: " + data.string() + "\n"), std::string::npos)
      << "the logs go beside the store in use, not to the home's data folder\n"
      << result.out;
  EXPECT_FALSE(fs::exists(root_ / "file" / "home"));
}

TEST_F(JxhostStartTest, AStoreFolderThatCannotBeMadeKeepsSettingsInMemory) {
  const fs::path folder = root_ / "file" / "data";
  // The home is writable this time, yet the logs are expected in memory: when the named store's
  // folder fails, jxhost does not fall back to the default data folder.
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
  // The program, the module and the host library go side by side under their own file names,
  // because the copy has to find the other two next to itself.
  for (const char* file : {JXHOST_PROGRAM, UIDOWNLOAD_MODULE, JXHOST_LIBRARY}) {
    fs::copy(file, copy / fs::path(file).filename());
  }
  for (const char* folder : kServedFolders) {
    fs::copy(fs::path(UIDOWNLOAD_BINARY_DIR) / folder, copy / folder,
             fs::copy_options::recursive);
  }

  ChildRun run;
  run.program = (copy / "jxhost").string();
  run.args = {"--config", ":memory:", "--run-ms", "100"};
  run.set_env["HOME"] = (root_ / "home").string();
  // The loader tells which file each library came from.
  run.set_env["LD_DEBUG"] = "libs";
  const ChildResult result = RunChild(run);
  ASSERT_TRUE(result.error.empty()) << result.error;
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("loaded " + (copy / "libUIDownload.so").string()), std::string::npos)
      << result.out;
  // With LD_DEBUG=libs the glibc loader writes a "calling init" line with the full path of each
  // library to stderr. A program that still carried the build folder's path would show that path
  // here, although the copy seemed to run well.
  EXPECT_NE(result.err.find("calling init: " + (copy / "libJxHost.so").string()),
            std::string::npos)
      << "the copy's host library serves the copy";
}

// Each row lists the folders that are copied and the one that must be named. jxhost reports the
// first gap in the order skin/base, web, webdata/netsong, res: with only skin copied three folders
// are absent and web is named. The check comes before the data folder is made, so a refused start
// leaves none behind.
TEST_F(JxhostStartTest, WithoutItsWebFilesItNamesTheMissingFolderAndDoesNotStart) {
  struct Case {
    std::vector<const char*> copied;
    const char* missing;
  } cases[] = {
      {{}, "skin/base"},
      {{"skin"}, "web"},
      {{"skin", "webdata", "res"}, "web"},
      {{"skin", "web", "res"}, "webdata/netsong"},
      {{"skin", "web", "webdata"}, "res"},
  };
  for (const Case& c : cases) {
    const fs::path resources = root_ / "resources";
    // The folder is emptied for each row, since the copies of the row before would fill the gap
    // that this one is about.
    fs::remove_all(resources);
    fs::create_directories(resources);
    for (const char* folder : c.copied) {
      fs::copy(fs::path(UIDOWNLOAD_BINARY_DIR) / folder, resources / folder,
               fs::copy_options::recursive);
    }
    const fs::path data = root_ / "data";
    const ChildResult result =
        Run({"--resources", resources.string(), "--data", data.string(), "--run-ms", "100"},
            root_ / "home");
    EXPECT_EQ(result.exit_code, 1) << c.missing << "\n" << result.out;
    EXPECT_NE(result.err.find("the folder " + (resources / c.missing).string() + " is missing"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("build the jxhost target"), std::string::npos) << result.err;
    EXPECT_EQ(result.out.find("open http"), std::string::npos) << "no address that answers 404";
    EXPECT_FALSE(fs::exists(data)) << "it touches nothing";
  }
  // A folder that is there but lacks its file.
  fs::copy(fs::path(UIDOWNLOAD_BINARY_DIR) / "res", root_ / "resources" / "res",
           fs::copy_options::recursive);
  // The last row left skin, web and webdata in place and the copy above added res, so this file is
  // the only thing absent. Reordering the rows would break this part.
  fs::remove(root_ / "resources" / "res" / "jxfinish.wav");
  const ChildResult result = Run(
      {"--resources", (root_ / "resources").string(), "--config", ":memory:", "--run-ms", "100"},
      root_ / "home");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find((root_ / "resources" / "res").string() + " lacks jxfinish.wav"),
            std::string::npos)
      << result.err;
}

// The other two hosts run inside the first one's signal_when callback, the span in which the first
// is known to be up and holding its folder. Their results are kept in outer variables and checked
// after the first host has ended.
TEST_F(JxhostStartTest, ASecondHostOnTheSameDataFolderSaysWhoHasItAndTouchesNothing) {
  const fs::path data = root_ / "data";
  const fs::path other = root_ / "other";
  ChildResult second;
  ChildResult beside;
  std::string owner;
  ChildRun first;
  first.program = JXHOST_PROGRAM;
  first.args = {"--data", data.string(), "--music", (root_ / "music").string()};
  first.set_env["HOME"] = (root_ / "home").string();
  first.unset_env = {"XDG_CONFIG_HOME"};
  first.signal = SIGTERM;
  bool asked = false;
  first.signal_when = [&](const std::string& out) {
    // The callback may be called again as output arrives. `asked` makes the inner runs happen
    // once: before the text appears the answer is false, afterwards it is true, which lets the
    // signal go out.
    if (asked || out.find("running until stopped") == std::string::npos) return asked;
    asked = true;
    // The first word of the lock file is the process id of the holder, which the second host's
    // message has to repeat.
    std::ifstream(data / "jxhost.lock") >> owner;
    const fs::file_time_type config_written = fs::last_write_time(data / "config.db");
    // --save-folder gives the second host something to store, so the later look at "songpath" can
    // tell whether it wrote. The time stamp covers the file itself, the stored key its contents.
    second = Run({"--data", data.string(), "--save-folder", (root_ / "saved").string(),
                  "--run-ms", "100"},
                 root_ / "home");
    EXPECT_EQ(fs::last_write_time(data / "config.db"), config_written);
    beside = Run({"--data", other.string(), "--run-ms", "100"}, root_ / "home");
    return true;
  };
  const ChildResult result = RunChild(first);
  ASSERT_TRUE(result.error.empty()) << result.error;
  EXPECT_EQ(result.exit_code, 0) << result.err;

  EXPECT_EQ(second.exit_code, 1) << second.out;
  // An empty owner would make the search below match a message with any process id, so it is ruled
  // out first.
  EXPECT_FALSE(owner.empty());
  EXPECT_NE(second.err.find("the data folder " + data.string() + " is in use by process " + owner),
            std::string::npos)
      << second.err;
  EXPECT_EQ(second.out.find("logs:"), std::string::npos) << "no store was opened\n" << second.out;
  EXPECT_EQ(CConfigStore((data / "config.db").string()).Read("Setting", "songpath"), std::nullopt)
      << "the second host stored nothing";
  EXPECT_EQ(beside.exit_code, 0) << "another data folder runs beside it\n" << beside.err;
  EXPECT_NE(beside.out.find("\nstopped\n"), std::string::npos) << beside.out;

  // The first host has exited by now, so the same folder must open again without any cleaning up
  // by hand.
  const ChildResult after = Run({"--data", data.string(), "--run-ms", "100"}, root_ / "home");
  EXPECT_EQ(after.exit_code, 0) << "the lock ends with the host that held it\n" << after.err;
}

TEST_F(JxhostStartTest, DownloadsGoToTheDesktopsMusicFolderOrTheNamedSaveFolder) {
  const fs::path home = root_ / "home";
  fs::create_directories(home / ".config");
  // $HOME is written literally, as desktops do in this file; jxhost has to expand it. Run removes
  // XDG_CONFIG_HOME, so the file is looked for in .config below the home. The expected folder is
  // then Tunes/UIDownload in that home.
  std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n";
  const fs::path data = root_ / "data";
  const fs::path absent = root_ / "absent";
  const ChildResult first =
      Run({"--data", data.string(), "--music", absent.string(), "--run-ms", "100"}, home);
  EXPECT_EQ(first.exit_code, 0) << first.err;
  EXPECT_NE(first.out.find("downloads: " + (home / "Tunes" / "UIDownload").string()),
            std::string::npos)
      << first.out;
  EXPECT_NE(first.err.find("the music folder " + absent.string() + " does not exist"),
            std::string::npos)
      << "a named music folder that is not there is reported\n"
      << first.err;

  const fs::path saved = root_ / "saved";
  const ChildResult named = Run({"--data=" + data.string(), "--save-folder=" + saved.string(),
                                 "--run-ms=100"},
                                home);
  EXPECT_EQ(named.exit_code, 0) << named.err;
  // The line break closes the path: the named folder is used as it is, without the UIDownload
  // folder that is added below a music folder.
  EXPECT_NE(named.out.find("downloads: " + saved.string() + "\n"), std::string::npos)
      << named.out;
  EXPECT_EQ(CConfigStore((data / "config.db").string()).Read("Setting", "songpath"),
            saved.string())
      << "kept where the download dialogs keep their choice";
  // No save folder is named here, so the path can only come from the store in the same data
  // folder.
  const ChildResult later = Run({"--data", data.string(), "--run-ms", "100"}, home);
  EXPECT_NE(later.out.find("downloads: " + saved.string() + "\n"), std::string::npos)
      << "the choice outlives the run\n"
      << later.out;
}

// Every folder and file under `folder` whose mode lets the group or others
// in, as "mode path" lines.
std::string OpenToOthers(const fs::path& folder) {
  std::string open;
  auto check = [&open](const fs::path& path) {
    // symlink_status looks at a link itself and not at its target. The comparison is exact, 0700
    // for folders and 0600 for the rest, so a mode that is too narrow is listed as well. Modes are
    // printed in decimal: 0644 shows as 420 and 0755 as 493.
    const fs::perms mode = fs::symlink_status(path).permissions();
    const fs::perms wanted = fs::is_directory(fs::symlink_status(path))
                                 ? fs::perms::owner_all
                                 : fs::perms::owner_read | fs::perms::owner_write;
    if (mode != wanted) {
      open += std::to_string(static_cast<int>(mode)) + " " + path.string() + "\n";
    }
  };
  // The iterator yields only what lies below the folder, so the folder itself needs its own check.
  check(folder);
  for (const auto& entry : fs::recursive_directory_iterator(folder)) check(entry.path());
  return open;
}

TEST_F(JxhostStartTest, AFreshDataFolderIsForItsOwnerOnlyWhateverTheUmask) {
  const fs::path data = root_ / "data";
  // A child inherits the umask. With 0 nothing is masked away, so a file created with 0666 really
  // gets 0666, and private modes can only come from jxhost itself.
  const mode_t previous = umask(0);
  ChildRun run;
  run.program = JXHOST_PROGRAM;
  run.args = {"--data", data.string(), "--music", (root_ / "home").string(), "--speed-limit",
              "0"};
  run.set_env["HOME"] = (root_ / "home").string();
  // Looked at while the stores are open, with their -wal and -shm files.
  std::string while_running;
  std::vector<std::string> files;
  run.signal_when = [&](const std::string& out) {
    if (out.find("downloads: ") == std::string::npos ||
        out.find("running until") == std::string::npos)
      return false;
    while_running = OpenToOthers(data);
    for (const auto& entry : fs::directory_iterator(data))
      files.push_back(entry.path().filename().string());
    return true;
  };
  run.signal = SIGTERM;
  const ChildResult result = RunChild(run);
  // Restored before the ASSERT, which could leave the test early and let the open umask reach the
  // tests that follow.
  umask(previous);
  ASSERT_TRUE(result.error.empty()) << result.error;
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(while_running, "");
  // SQLite normally removes the -wal file when the last connection closes. Finding it in the list
  // proves that the modes were read while the stores were in use.
  EXPECT_NE(std::find(files.begin(), files.end(), "library.db-wal"), files.end())
      << "the stores were open";
  EXPECT_EQ(OpenToOthers(data), "");
  for (const char* store : {"config.db", "downloads.db", "library.db"})
    EXPECT_TRUE(fs::exists(data / store)) << store;
  EXPECT_EQ(result.err.find("readable by other users"), std::string::npos) << result.err;
}

TEST_F(JxhostStartTest, ADataFolderOthersCanReadIsTightenedAtStartAndSaysSo) {
  const fs::path data = root_ / "data";
  fs::create_directories(data / "phone");
  CConfigStore((data / "config.db").string()).Write("test", "before", "kept");
  std::ofstream(data / "phone" / "song.mp3") << "a copied song";
  std::ofstream(root_ / "outside.txt") << "not the host's";
  // chmod follows links, so a host that changed every entry of its folder would also change this
  // file outside it.
  fs::create_symlink(root_ / "outside.txt", data / "link.txt");
  // The modes are set explicitly because the umask of whoever runs the tests may already have made
  // them narrower.
  for (const fs::path& path : {data, data / "phone"}) fs::permissions(path, fs::perms(0755));
  for (const fs::path& path : {data / "config.db", data / "phone" / "song.mp3",
                               root_ / "outside.txt"})
    fs::permissions(path, fs::perms(0644));

  const std::vector<std::string> args = {"--data", data.string(), "--music",
                                         (root_ / "home").string(), "--run-ms", "100"};
  const ChildResult result = Run(args, root_ / "home");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.err.find("jxhost: the data folder " + data.string() +
                            " was readable by other users; it is now for its owner only"),
            std::string::npos)
      << result.err;
  EXPECT_EQ(fs::status(data).permissions(), fs::perms(0700));
  EXPECT_EQ(fs::status(data / "config.db").permissions(), fs::perms(0600));
  EXPECT_EQ(CConfigStore((data / "config.db").string()).Read("test", "before").value_or(""),
            "kept");
  EXPECT_EQ(fs::status(root_ / "outside.txt").permissions(), fs::perms(0644))
      << "a link is not followed";
  EXPECT_EQ(fs::status(data / "phone" / "song.mp3").permissions(), fs::perms(0644))
      << "the copies of songs are left alone";

  // The first run left the folder at 0700, so there is nothing to tighten and the notice must not
  // come again.
  const ChildResult again = Run(args, root_ / "home");
  EXPECT_EQ(again.err.find("readable by other users"), std::string::npos) << again.err;
}

// A folder that is merely the place of a --config store belongs to the user, unlike one given with
// --data. jxhost may therefore narrow the store it creates there to 0600, but not the folder or
// its other files.
TEST_F(JxhostStartTest, TheFolderOfANamedSettingsStoreKeepsItsModes) {
  const fs::path documents = root_ / "documents";
  fs::create_directories(documents);
  std::ofstream(documents / "letter.txt") << "the user's";
  fs::permissions(documents, fs::perms(0755));
  fs::permissions(documents / "letter.txt", fs::perms(0644));
  const ChildResult result =
      Run({"--config", (documents / "settings.db").string(), "--run-ms", "100"}, root_ / "home");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(fs::status(documents).permissions(), fs::perms(0755));
  EXPECT_EQ(fs::status(documents / "letter.txt").permissions(), fs::perms(0644));
  EXPECT_EQ(fs::status(documents / "settings.db").permissions(), fs::perms(0600))
      << "the store itself is private";
}

}  // namespace
