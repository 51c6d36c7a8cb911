/*
 * Checks the helpers behind choosing a folder or music files: shortening a path for display,
 * asking for a save folder and asking for audio files. The host queues the answers of the system
 * dialogs in advance and records message boxes, start folders and filters. Each picker call uses
 * up the answer queued just before it.
 */
#include "dialogs/FolderChoice.h"

#include <gtest/gtest.h>

#include "TestHost.h"

namespace {

TEST(FolderChoiceTest, ShortensPathsToTheirStartAndLastFolder) {
  struct Case {
    std::string path;
    // A long path keeps its first three characters and its last folder, so "/home/u/Music/Old/"
    // becomes "/ho.../Old". Characters are counted, not bytes, as the Chinese path shows. A
    // trailing separator does not change the result, and short input comes back as it is.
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

  // Accepting the dialog without a path returns the same empty string as a cancel, but the user is
  // told about it.
  host.os().PickFolderNext("");
  EXPECT_EQ(BrowseForSaveFolder(nullptr, "选择歌曲存放文件夹"), "");
  ASSERT_EQ(host.os().boxes().size(), 1u);
  EXPECT_EQ(host.os().last_box()->text, "没有选中一个本地目录, 请重新选择");
  EXPECT_EQ(host.os().last_box()->caption, "Jx提示");
  EXPECT_EQ(host.os().last_box()->type, MB_OK);

  host.os().PickFolderNext("D:\\Songs");
  // The result ends with a separator of the kind that the chosen path already uses.
  EXPECT_EQ(BrowseForSaveFolder(nullptr, "t"), "D:\\Songs\\");
  host.os().PickFolderNext("/home/u/Songs");
  EXPECT_EQ(BrowseForSaveFolder(nullptr, "t"), "/home/u/Songs/");
}

}  // namespace

namespace {

TEST(FolderChoiceTest, FileDialogOffersTheMusicFormats) {
  TestHost host;
  host.os().PickFilesNext({"D:\\Music\\a.mp3", "D:\\Music\\b.flac"});
  EXPECT_EQ(SelectMusicFiles("D:\\Music\\"),
            (std::vector<std::string>{"D:\\Music\\a.mp3", "D:\\Music\\b.flac"}));
  EXPECT_EQ(host.os().file_start_folders(), (std::vector<std::string>{"D:\\Music\\"}));
  ASSERT_EQ(host.os().file_filters().size(), 1u);
  EXPECT_EQ(host.os().file_filters()[0],
            "所有音频文件 |*.AC3;*.APE;*.CDA;*.FLAC;*.M4A;*.MP1;*.MP2;*.MP3;*.OGG;*.RMP;*.TTA;*.WAV;"
            "*.WMA|AC3 音频文件(*.ac3)|*.AC3|APE 无损音频文件(*.ape)|*.APE|CDA 数字音轨文件(*.cda)|"
            "*.CDA|FLAC 无损音频文件(*.flac)|*.FLAC|MP4 音频文件(*.m4a)|*.M4A|MP3 音频文件(*.mp1;"
            "*.mp2;*.mp3)|*.mp1;*.mp2;*.mp3|OGG 音频文件(*.ogg)|*.OGG|TTA 音频文件(*.tta)|*.TTA|"
            "WAV 音频文件(*.wav)|*.WAV|WMA 音频文件(*.wma)|*.WMA||所有文件 (*.*)|*.*||");
  host.os().PickFilesNext({});
  EXPECT_TRUE(SelectMusicFiles("").empty()) << "a cancel chooses nothing";
}

}  // namespace
