/*
 * Exercises the checks that decide whether an HTTP request or WebSocket handshake belongs to the
 * local front end, and which file a URL path may name. The header checks are plain string-in,
 * bool-out calls on one guard that holds a secret and a port. The path checks run against a real
 * folder tree that is built anew for each test, because following links and telling files from
 * folders needs the file system.
 */
#include "RequestGuard.h"

#include <gtest/gtest.h>

#include <fstream>

namespace frontend {
namespace {

class RequestGuardTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests run at the same time in separate processes do
    // not remove each other's tree in TearDown.
    base_ = std::filesystem::temp_directory_path() /
            ("request_guard_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    root_ = base_ / "web";
    std::filesystem::create_directories(root_ / "pages");
    std::ofstream(root_ / "index.html") << "main";
    std::ofstream(root_ / "pages" / "a b.html") << "page";
    std::ofstream(base_ / "secret.txt") << "outside";
    // The folder's path begins with the whole path of root_, so comparing the two as plain text
    // prefixes would wrongly count it as inside.
    std::filesystem::create_directories(base_ / "webx");
    std::ofstream(base_ / "webx" / "sibling.txt") << "sibling";
    // The link's own path lies inside root_; its target outside shows only once the link is
    // followed.
    std::filesystem::create_symlink(base_ / "secret.txt", root_ / "link.txt");
  }
  void TearDown() override { std::filesystem::remove_all(base_); }

  std::filesystem::path base_;
  std::filesystem::path root_;
  RequestGuard guard_{"0123456789abcdef", 8123};
};

TEST_F(RequestGuardTest, SecretOnlyWhereAScriptPutsIt) {
  EXPECT_TRUE(guard_.ProtocolsCarrySecret("jxhost, 0123456789abcdef"));
  EXPECT_TRUE(guard_.ProtocolsCarrySecret("0123456789abcdef,jxhost"));
  EXPECT_FALSE(guard_.ProtocolsCarrySecret("")) << "a socket that offers nothing";
  EXPECT_FALSE(guard_.ProtocolsCarrySecret("jxhost"));
  EXPECT_FALSE(guard_.ProtocolsCarrySecret("0123456789abcdef")) << "the browser would drop it";
  // One character short, then one too many: a prefix match in either direction would fail here.
  EXPECT_FALSE(guard_.ProtocolsCarrySecret("jxhost, 0123456789abcde"));
  EXPECT_FALSE(guard_.ProtocolsCarrySecret("jxhost, 0123456789abcdef0"));

  EXPECT_TRUE(guard_.AuthorizationCarriesSecret("Bearer 0123456789abcdef"));
  EXPECT_FALSE(guard_.AuthorizationCarriesSecret(""));
  EXPECT_FALSE(guard_.AuthorizationCarriesSecret("0123456789abcdef"));
  EXPECT_FALSE(guard_.AuthorizationCarriesSecret("Basic 0123456789abcdef"));
  EXPECT_FALSE(guard_.AuthorizationCarriesSecret("Bearer 0123456789abcdeg"));

  RequestGuard no_secret("", 8123);
  EXPECT_FALSE(no_secret.ProtocolsCarrySecret("jxhost, ")) << "an empty secret opens nothing";
  EXPECT_FALSE(no_secret.AuthorizationCarriesSecret("Bearer "));
}

TEST_F(RequestGuardTest, HostMustNameTheLoopbackSiteAndPort) {
  struct Case {
    const char* host;
    bool main;
    bool page;
  } cases[] = {
      {"127.0.0.1:8123", true, false},     {"localhost:8123", false, true},
      {"127.0.0.1:8124", false, false},    {"127.0.0.1", false, false},
      {"evil.example:8123", false, false}, {"127.0.0.1.evil.example:8123", false, false},
      {"LOCALHOST:8123", false, false},    {"", false, false},
      {"[::1]:8123", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(guard_.IsMainHost(c.host), c.main) << c.host;
    EXPECT_EQ(guard_.IsPageHost(c.host), c.page) << c.host;
  }
}

TEST_F(RequestGuardTest, OnlyTheMainViewMayOpenTheSocket) {
  EXPECT_TRUE(guard_.IsOwnOrigin("http://127.0.0.1:8123"));
  // Scheme, host and port must all match. The last entry starts with the accepted origin, so a
  // prefix comparison would let it through.
  for (const char* origin :
       {"http://localhost:8123", "http://127.0.0.1:8124", "null", "", "https://127.0.0.1:8123",
        "http://evil.example", "http://127.0.0.1:8123.evil.example"}) {
    EXPECT_FALSE(guard_.IsOwnOrigin(origin)) << origin;
  }
}

TEST_F(RequestGuardTest, FilesInsideTheFolderAreServed) {
  // Expected paths are canonical because the temporary folder may itself be reached through a
  // link.
  EXPECT_EQ(RequestGuard::ResolveFile(root_, "index.html"),
            std::filesystem::canonical(root_ / "index.html"));
  EXPECT_EQ(RequestGuard::ResolveFile(root_, "pages/a%20b.html"),
            std::filesystem::canonical(root_ / "pages" / "a b.html"));
  EXPECT_EQ(RequestGuard::ResolveFile(root_, "pages//a%20b.html"),
            std::filesystem::canonical(root_ / "pages" / "a b.html"));
}

TEST_F(RequestGuardTest, PathsThatLeaveTheFolderAreRefusedHoweverEncoded) {
  // The path is decoded once: %252e becomes the literal text %2e, not a dot. Broken escapes,
  // folders and a leading "./" give no file either, even where the target lies inside.
  for (const char* path :
       {"../secret.txt", "pages/../../secret.txt", "%2e%2e/secret.txt", "%2E%2E/secret.txt",
        "..%2fsecret.txt", "..%2Fsecret.txt", "%2e%2e%2fsecret.txt", "..%5csecret.txt",
        "..\\secret.txt", "%252e%252e/secret.txt", "..%00/secret.txt", "%2", "%zz",
        "../webx/sibling.txt", "link.txt", "pages", "", "missing.html", "./index.html"}) {
    EXPECT_FALSE(RequestGuard::ResolveFile(root_, path).has_value()) << path;
  }
}

}  // namespace
}  // namespace frontend
