// The app's OS backend: what it hands to outside programs (recorded here
// instead of started), what it refuses, and what it leaves to the backend
// below it.
#include "DesktopOsBackend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScriptedOs.h"

namespace {

namespace fs = std::filesystem;
using Argv = std::vector<std::string>;

// Gives each test a backend whose launcher writes the argument vector to launched_ instead of
// starting a program, so a test can compare exactly what would have been run.
class DesktopOsBackendTest : public testing::Test {
 protected:
  // The process id keeps parallel runs apart. The subfolder is called "-rf" on purpose: passed on
  // as it stands, that name would be read as options by the program that receives it.
  DesktopOsBackendTest()
      : folder_(fs::temp_directory_path() / ("desktop-os-" + std::to_string(getpid()))) {
    fs::create_directories(folder_ / "-rf");
  }
  ~DesktopOsBackendTest() override {
    // The overload with an error code does not throw, which matters in a destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // The launcher returns true as a successful start would, so OpenUrl and OpenFolder report
  // success whenever they get as far as launching. The lambda keeps this, so the backend must not
  // outlive the fixture.
  DesktopOsBackend Backend(ShutdownPermission shutdown) {
    return DesktopOsBackend(fallback_, shutdown, [this](const Argv& argv) {
      launched_.push_back(argv);
      return true;
    });
  }

  fs::path folder_;
  ScriptedOs fallback_;
  std::vector<Argv> launched_;
};

TEST_F(DesktopOsBackendTest, OnlyWebAddressesReachTheBrowserAsOneArgument) {
  DesktopOsBackend backend = Backend(ShutdownPermission::kRefused);
  testing::internal::CaptureStderr();
  // The address holds shell syntax. It has to arrive unchanged as one element of the argument
  // vector, where no shell expands it.
  EXPECT_TRUE(backend.OpenUrl("https://www.kuwo.cn/pay?a=1&b=$(reboot)"));
  // Each entry fails for a different reason: a local file, a script scheme, text shaped like an
  // option, a web address with a line break inside, and nothing at all.
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "--help",
                              "https://x.cn/\n--new-window", ""}) {
    EXPECT_FALSE(backend.OpenUrl(refused)) << refused;
  }
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(launched_, (std::vector<Argv>{{"xdg-open", "https://www.kuwo.cn/pay?a=1&b=$(reboot)"}}));
}

TEST_F(DesktopOsBackendTest, FoldersOpenOnlyWhenTheyExistAndAlwaysAsAbsolutePaths) {
  DesktopOsBackend backend = Backend(ShutdownPermission::kRefused);
  // The relative name "-rf" resolves only from inside the test folder. The working directory
  // belongs to the whole process, so it is put back before the expectations are checked.
  const fs::path previous = fs::current_path();
  fs::current_path(folder_);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(backend.OpenFolder("-rf"));
  EXPECT_FALSE(backend.OpenFolder((folder_ / "missing").string()));
  EXPECT_FALSE(backend.OpenFolder(""));
  testing::internal::GetCapturedStderr();
  fs::current_path(previous);
  // One launch is expected from three calls: the missing folder and the empty name add nothing,
  // and the relative name has become a full path starting with '/'.
  EXPECT_EQ(launched_, (std::vector<Argv>{{"xdg-open", (folder_ / "-rf").string()}}))
      << "a name that begins with '-' is no option of the file browser";
}

TEST_F(DesktopOsBackendTest, ShutdownRunsOnlyWhenAllowed) {
  DesktopOsBackend refused = Backend(ShutdownPermission::kRefused);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(refused.EnableShutdownPrivilege());
  // Even a caller that ignores the refused privilege and goes on to the shutdown must start
  // nothing.
  refused.ExitWindows(0, 0);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(launched_.empty());

  DesktopOsBackend allowed = Backend(ShutdownPermission::kAllowed);
  EXPECT_TRUE(allowed.EnableShutdownPrivilege());
  allowed.ExitWindows(0, 0);
  EXPECT_EQ(launched_, (std::vector<Argv>{{"systemctl", "poweroff"}}));
}

TEST_F(DesktopOsBackendTest, BoxesPickersAndSoundsGoToTheBackendBelow) {
  DesktopOsBackend backend = Backend(ShutdownPermission::kRefused);
  // The answers are queued in the backend below. Getting exactly these back through the desktop
  // backend shows that the calls were passed down, and the empty launched_ shows that no program
  // was used for them.
  fallback_.AnswerNextBox(3);
  fallback_.PickFolderNext("/music");
  fallback_.PickFilesNext({"/music/a.mp3"});
  EXPECT_EQ(backend.ShowMessageBox(os::MessageBoxRequest{}), 3);
  EXPECT_EQ(backend.BrowseForFolder(nullptr, "title").path, "/music");
  EXPECT_EQ(backend.PickFiles(nullptr, "/music", "*.mp3"), Argv{"/music/a.mp3"});
  backend.PlaySoundAsync("res/jxfinish.wav");
  EXPECT_EQ(fallback_.sounds(), Argv{"res/jxfinish.wav"});
  EXPECT_TRUE(launched_.empty());
}

}  // namespace
