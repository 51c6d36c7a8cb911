/*
 * Opens addresses through the launcher and checks what the opener process gets to see of them. The
 * launcher writes a page that redirects to the address and hands the opener that page's path, so
 * the secret in the fragment stays off the command line. A shell script plays the opener and
 * leaves what it saw as files in a per-process folder, which the test reads once WaitForOpener has
 * returned.
 */
#include "BrowserLauncher.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace frontend {
namespace {

TEST(BrowserLauncherTest, OnlyPlainWebAddressesAreOpened) {
  EXPECT_TRUE(BrowserLauncher::IsWebAddress("http://127.0.0.1:8080/#s=abc"));
  EXPECT_TRUE(BrowserLauncher::IsWebAddress("https://example.com/"));
  // Other schemes, an option-like word, whitespace inside the address and the empty string must
  // each be refused, since an accepted string goes on to an external program.
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "--help", "http://a b",
                          "http://a\nb", "", "ftp://x"}) {
    EXPECT_FALSE(BrowserLauncher::IsWebAddress(url)) << url;
  }
  BrowserLauncher launcher("/bin/true", std::filesystem::temp_directory_path());
  EXPECT_FALSE(launcher.Open("javascript:alert(1)"));
  EXPECT_TRUE(launcher.page().empty()) << "nothing is written for a refused address";
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The real launcher with a stand-in opener that records what every local user
// could see of it: its own /proc/PID/cmdline.
class BrowserLauncherOpenTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("browser_launcher_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    opener_ = folder_ / "opener";
    // $$ is the shell's own process id, so cat records the script's command line, not its own. The
    // page is copied because the launcher deletes it later.
    std::ofstream(opener_) << "#!/bin/sh\ncat /proc/$$/cmdline > '" << (folder_ / "argv").string()
                           << "'\ncp \"$1\" '" << (folder_ / "opened").string() << "'\n";
    // A new file has no execute permission, and without it the script could not be started.
    std::filesystem::permissions(opener_, std::filesystem::perms::owner_all);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
  std::filesystem::path opener_;
  const std::string secret_ = "5ec7e75ec7e75ec7e75ec7e75ec7e7aa";
  const std::string url_ = "http://127.0.0.1:8123/#s=" + secret_;
};

TEST_F(BrowserLauncherOpenTest, TheSecretStaysOutOfTheOpenersArgumentsAndInAnOwnersPage) {
  std::filesystem::path page;
  {
    // The inner scope destroys the launcher before the last check, which expects the page to be
    // gone.
    BrowserLauncher launcher(opener_.string(), folder_);
    ASSERT_TRUE(launcher.Open(url_));
    ASSERT_EQ(launcher.WaitForOpener(), 0);
    page = launcher.page();

    const std::string argv = ReadFile(folder_ / "argv");
    ASSERT_FALSE(argv.empty());
    EXPECT_EQ(argv.find(secret_), std::string::npos) << argv;
    EXPECT_NE(argv.find(page.string()), std::string::npos) << "the opener is given the page";

    struct stat info {};
    ASSERT_EQ(::stat(page.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and keeps the permission and set-id bits.
    EXPECT_EQ(info.st_mode & 07777, 0600u) << "only its owner may read the page";
    EXPECT_EQ(page.parent_path(), folder_);

    const std::string opened = ReadFile(folder_ / "opened");
    EXPECT_NE(opened.find("http-equiv=\"refresh\" content=\"0; url=" + url_ + "\""),
              std::string::npos)
        << "the page leads to the session: " << opened;
  }
  EXPECT_FALSE(std::filesystem::exists(page)) << "the page goes when jxhost stops";
}

TEST_F(BrowserLauncherOpenTest, AMissingOpenerOrFolderIsReported) {
  BrowserLauncher no_opener((folder_ / "missing").string(), folder_);
  EXPECT_FALSE(no_opener.Open(url_));
  BrowserLauncher no_folder(opener_.string(), folder_ / "missing");
  EXPECT_FALSE(no_folder.Open(url_));
  EXPECT_EQ(no_folder.WaitForOpener(), -1);
}

TEST(BrowserLauncherFolderTest, TheRuntimeFolderComesFirst) {
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  // Copied at once, because setenv below may invalidate the pointer that getenv returned.
  const std::string before = saved ? saved : "";
  const std::filesystem::path temp = std::filesystem::temp_directory_path();
  ::setenv("XDG_RUNTIME_DIR", temp.c_str(), 1);
  EXPECT_EQ(BrowserLauncher::LauncherFolder("/data"), temp);
  ::setenv("XDG_RUNTIME_DIR", "relative", 1);
  // A relative runtime folder is passed over in favour of the argument; with neither, the
  // temporary folder is left.
  EXPECT_EQ(BrowserLauncher::LauncherFolder("/data"), "/data");
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(BrowserLauncher::LauncherFolder(""), temp);
  if (saved) ::setenv("XDG_RUNTIME_DIR", before.c_str(), 1);
}

}  // namespace
}  // namespace frontend
