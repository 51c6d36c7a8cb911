// Outside programs start from an argument vector: shell syntax in an
// argument stays text; and only http and https addresses count as web
// addresses.
#include "os/ProgramLauncher.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The launched program runs detached; waits (bounded) until it made `path`.
bool WaitForFile(const fs::path& path) {
  // The steady clock keeps the five-second limit independent of changes to the system time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // With no descriptors to watch, this is just a 10 ms sleep between looks.
    poll(nullptr, 0, 10);
  }
  return true;
}

// Gives each test an empty folder named after the process id, so test processes running side by
// side do not share files.
class ProgramLauncherTest : public testing::Test {
 protected:
  ProgramLauncherTest()
      : folder_(fs::temp_directory_path() / ("launcher-" + std::to_string(getpid()))) {
    fs::create_directories(folder_);
  }
  ~ProgramLauncherTest() override {
    // The error code overload keeps a failed clean-up from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path folder_;
};

TEST_F(ProgramLauncherTest, ShellSyntaxInAnArgumentIsOneFileName) {
  // The name has no slash, so all of it is a legal single file name, while a shell would split it
  // at the semicolon and run the substitutions.
  const std::string name = "a b; touch injected $(touch substituted) `touch quoted` | x";
  std::string error;
  ASSERT_TRUE(os::LaunchProgram({"touch", (folder_ / name).string()}, &error)) << error;
  ASSERT_TRUE(WaitForFile(folder_ / name));
  // Commands run by a shell would create their files in the working directory, so that is checked
  // as well as the folder.
  EXPECT_FALSE(fs::exists("injected"));
  EXPECT_FALSE(fs::exists(folder_ / "injected"));
  EXPECT_FALSE(fs::exists("substituted"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(ProgramLauncherTest, AMissingProgramOrAnEmptyVectorIsReported) {
  std::string error;
  EXPECT_FALSE(os::LaunchProgram({"no-such-program-of-jxhost"}, &error));
  EXPECT_NE(error.find("no-such-program-of-jxhost"), std::string::npos) << error;
  EXPECT_FALSE(os::LaunchProgram({}, &error));
  // The first element is looked up as one program name and is not split at the semicolon or space.
  EXPECT_FALSE(os::LaunchProgram({"touch; ls"}, &error)) << "a whole command is no program";
}

// The scheme is matched in either case and must start the text, a host must follow the slashes,
// and a space or line break anywhere makes the address invalid.
TEST(WebAddressTest, OnlyHttpAndHttpsWithAHost) {
  const struct {
    const char* address;
    bool web;
  } cases[] = {
      {"http://www.kuwo.cn/", true},
      {"https://127.0.0.1:8080/pay?x=1#top", true},
      {"HTTPS://Example.com", true},
      {"https://", false},
      {"https:///path", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"httpx://example.com", false},
      {"-https://example.com", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--new-window", false},
      {"/home/user/page.html", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(os::IsWebAddress(c.address), c.web) << c.address;
}

}  // namespace
