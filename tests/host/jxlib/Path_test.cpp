/*
 * Checks the Dir helpers in two groups. The first works on the text of a path alone, so Windows
 * paths that do not exist can be tested on any system. The second creates and probes real files
 * and folders, each test in a temporary folder of its own.
 */
#include "jxlib/Path.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "jxlib/StringUtil.h"

namespace {

struct PathCase {
  const char* path;
  const char* extension;
  const char* folder;
  const char* short_name;
};

TEST(PathTest, SplitsWindowsAndPosixPaths) {
  // An extension starts at the first dot of the last part, so "b.tar.flac" gives ".tar.flac" and
  // the dot in the folder "my.music" does not count. A closing separator marks a folder: "Old" is
  // then still the short name, but also belongs to the folder path.
  const PathCase kCases[] = {
      {"D:\\Music\\a.mp3", ".mp3", "D:\\Music\\", "a.mp3"},
      {"D:\\Music\\Pop\\Old\\", "", "D:\\Music\\Pop\\Old\\", "Old"},
      {"D:\\Music\\Pop\\Old", "", "D:\\Music\\Pop\\", "Old"},
      {"D:\\my.music\\song", "", "D:\\my.music\\", "song"},
      {"/home/u/Music/b.tar.flac", ".tar.flac", "/home/u/Music/", "b.tar.flac"},
      {"/home/u/Music/", "", "/home/u/Music/", "Music"},
      {"D:\\mixed/part\\c.ape", ".ape", "D:\\mixed/part\\", "c.ape"},
      {"plain.wma", ".wma", "", "plain.wma"},
      {"noext", "", "", "noext"},
      {"", "", "", ""},
  };
  for (const PathCase& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Dir::GetFileExtension(c.path), c.extension);
    EXPECT_EQ(Dir::GetFilePath(c.path), c.folder);
    EXPECT_EQ(Dir::GetShortFileName(c.path), c.short_name);
  }
}

TEST(PathTest, InsertedSeparatorIsThePathsOwn) {
  EXPECT_EQ(Dir::ConfirmDirectory("D:\\Music"), "D:\\Music\\");
  EXPECT_EQ(Dir::ConfirmDirectory("D:\\Music\\"), "D:\\Music\\");
  EXPECT_EQ(Dir::ConfirmDirectory("/home/u"), "/home/u/");
  EXPECT_EQ(Dir::ConfirmDirectory("Music"), "Music/") << "no separator: the native one";
  EXPECT_EQ(Dir::ConfirmDirectory(""), "") << "must not become the root folder";

  EXPECT_EQ(Dir::JoinPath("D:\\Music", "a.mp3"), "D:\\Music\\a.mp3");
  // Both sides bring a separator here, and only one is kept.
  EXPECT_EQ(Dir::JoinPath("D:\\Music\\", "\\a.mp3"), "D:\\Music\\a.mp3");
  EXPECT_EQ(Dir::JoinPath("/tmp/", "a.mp3"), "/tmp/a.mp3");
  // An empty folder adds no separator, which would turn the relative name into one at the root.
  EXPECT_EQ(Dir::JoinPath("", "a.mp3"), "a.mp3");

  EXPECT_EQ(Dir::ToNative("D:\\Music\\a.mp3"), "D:/Music/a.mp3");
}

TEST(PathTest, NormalizePathResolvesLexically) {
  // A ".." removes the part before it but cannot climb above a root, a drive or a server name, so
  // "/../../etc" becomes "/etc". A relative path has no such limit: "music/../../up" keeps one
  // step as "../up". When the removal would leave "D:x" at the front, "./" is put before it, so
  // that a relative name does not turn into a drive path.
  const std::pair<const char*, const char*> kCases[] = {
      {"/music/a/../../elsewhere/", "/elsewhere/"},
      {"/music//./pop/", "/music/pop/"},
      {"/../../etc", "/etc"},
      {"/a/..", "/"},
      {"/", "/"},
      {"D:\\Music\\.\\Pop\\..\\", "D:\\Music\\"},
      {"D:\\..\\..\\Windows", "D:\\Windows"},
      {"D:\\音乐\\周杰伦\\", "D:\\音乐\\周杰伦\\"},
      {"\\\\server\\share\\..\\music", "\\\\server\\music"},
      {"music/../../up", "../up"},
      {"a/..", ""},
      {"q/../D:x", "./D:x"},
      {"q\\..\\D:\\x\\", ".\\D:\\x\\"},
      {"", ""},
  };
  for (const auto& [path, normal] : kCases) EXPECT_EQ(Dir::NormalizePath(path), normal) << path;
}

TEST(PathTest, ControlCharactersAreFound) {
  // The length is given because the text would otherwise end at the NUL that the check has to
  // find.
  EXPECT_TRUE(Dir::HasControlCharacter(std::string("a\0b", 3)));
  EXPECT_TRUE(Dir::HasControlCharacter("a\x1f"));
  EXPECT_TRUE(Dir::HasControlCharacter("a\x7f"));
  // The bytes of the Chinese characters are above 0x7f and negative where char is signed, so a
  // plain "less than space" test would wrongly match them.
  EXPECT_FALSE(Dir::HasControlCharacter("D:\\音乐 (2003)\\~x"));
}

class PathFileSystemTest : public testing::Test {
 protected:
  void SetUp() override {
    // A folder of its own, whatever else runs at the same time.
    std::string pattern = (std::filesystem::temp_directory_path() / "jxlib-path-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern must be writable and holds the
    // real name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    // A test may have taken the write permission away, and without it the folder's contents could
    // not be deleted. The error code overloads keep a failed cleanup from throwing.
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored_);
    std::filesystem::remove_all(root_, ignored_);
  }

  std::filesystem::path root_;
  std::error_code ignored_;
};

TEST_F(PathFileSystemTest, CreatesNestedFoldersThroughBackslashPaths) {
  // Mixes the native slashes of the temporary folder with backslashes; both have to work as
  // separators.
  std::string nested = root_.string() + "\\a\\b\\c";
  ASSERT_TRUE(Dir::CreateDirectory(nested));
  EXPECT_TRUE(std::filesystem::is_directory(root_ / "a" / "b" / "c"));
  EXPECT_TRUE(Dir::IsDirectory(nested + "\\"));
  EXPECT_TRUE(Dir::CreateDirectory(nested)) << "an existing folder is fine";

  std::string file = Dir::JoinPath(nested, "x.mp3");
  EXPECT_FALSE(Dir::IsExistFile(file));
  // fopen knows nothing of backslash separators, so the path is converted first.
  std::FILE* handle = std::fopen(Dir::ToNative(file).c_str(), "w");
  ASSERT_NE(handle, nullptr);
  std::fclose(handle);
  EXPECT_TRUE(Dir::IsExistFile(file));
  EXPECT_FALSE(Dir::IsDirectory(file));
  EXPECT_FALSE(Dir::CreateDirectory(file + "\\sub")) << "a file is in the way";
  EXPECT_FALSE(Dir::IsExistFile(""));
}

TEST_F(PathFileSystemTest, CanWriteInFolderLeavesNoProbeBehind) {
  ASSERT_TRUE(Dir::CreateDirectory(root_.string()));
  EXPECT_TRUE(Dir::CanWriteInFolder(root_.string()));
  // The check may create a file to find its answer, but the folder must be empty again afterwards.
  EXPECT_TRUE(std::filesystem::is_empty(root_));
  EXPECT_FALSE(Dir::CanWriteInFolder((root_ / "missing").string()));

  std::filesystem::permissions(root_, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  // Root may write anywhere; the refusal can only be seen as another user.
  if (geteuid() != 0) {
    EXPECT_FALSE(Dir::CanWriteInFolder(root_.string()));
  }
}

}  // namespace
