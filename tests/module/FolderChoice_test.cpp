#include "FolderChoice.h"

#include <gtest/gtest.h>

#include "TestHost.h"

namespace {

TEST(FolderChoiceTest, ShortensPathsToTheirStartAndLastFolder) {
  struct Case {
    std::string path;
    std::string shown;
  } cases[] = {
      {"D:\\Music\\Pop\\Old\\", "D:\\...\\Old"},
      {"D:\\Music\\Pop\\Old", "D:\\...\\Old"},
      {"C:\\", "C:\\"},
      {"abc", "abc"},
      {"/home/u/Music/Old/", "/ho.../Old"},
      {"音乐文件夹\\新歌", "音乐文...\\新歌"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortenPathForDisplay(c.path), c.shown) << c.path;
}

TEST(FolderChoiceTest, FolderPickerAnswers) {
  TestHost host;
  host.os().CancelFolderNext();
  EXPECT_EQ(BrowseForSaveFolder(nullptr, "选择歌曲存放文件夹"), "");
  EXPECT_TRUE(host.os().boxes().empty()) << "a cancel is silent";

  host.os().PickFolderNext("");
  EXPECT_EQ(BrowseForSaveFolder(nullptr, "选择歌曲存放文件夹"), "");
  ASSERT_EQ(host.os().boxes().size(), 1u);
  EXPECT_EQ(host.os().last_box()->text, "没有选中一个本地目录, 请重新选择");
  EXPECT_EQ(host.os().last_box()->caption, "Jx提示");
  EXPECT_EQ(host.os().last_box()->type, MB_OK);

  host.os().PickFolderNext("D:\\Songs");
  EXPECT_EQ(BrowseForSaveFolder(nullptr, "t"), "D:\\Songs\\");
  host.os().PickFolderNext("/home/u/Songs");
  EXPECT_EQ(BrowseForSaveFolder(nullptr, "t"), "/home/u/Songs/");
}

}  // namespace
