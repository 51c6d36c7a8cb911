/*
 * Checks the default folder of each path kind and how an override replaces it until an empty
 * string clears it again. Overrides outlast a call, so the test clears its own.
 */
#include "jxlib/JxPath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(JxPathTest, DefaultsEndWithASeparator) {
  std::string program = GetJxPath(kJxPathProgram);
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(program.back(), '/');
  // The test program itself is the one file sure to be in its folder.
  EXPECT_TRUE(std::filesystem::exists(program + "host_jxlib_tests")) << program;
  EXPECT_EQ(GetJxPath(kJxPathData), program);
  std::string songs = GetJxPath(kJxPathSongs);
  EXPECT_NE(songs.find("/Music/UIDownload/"), std::string::npos) << songs;
}

TEST(JxPathTest, OverrideKeepsItsSeparatorAndEmptyRestoresDefault) {
  std::string program = GetJxPath(kJxPathProgram);
  SetJxPath(kJxPathData, "D:\\Player");
  // The added separator follows the style of the path: a backslash here, a slash for "/srv/music"
  // below.
  EXPECT_EQ(GetJxPath(kJxPathData), "D:\\Player\\");
  EXPECT_EQ(GetJxPath(kJxPathProgram), program) << "other kinds are untouched";
  SetJxPath(kJxPathData, "");
  EXPECT_EQ(GetJxPath(kJxPathData), program);

  SetJxCurrentDir("/srv/music");
  EXPECT_EQ(GetJxCurrentDir(), "/srv/music/");
  SetJxCurrentDir("");
  EXPECT_EQ(GetJxCurrentDir(), std::filesystem::current_path().string() + "/");
}

}  // namespace
