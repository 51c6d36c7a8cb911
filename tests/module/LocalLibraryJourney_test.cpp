// The local library from empty to listed, as a user first meets it: the
// empty page offers a scan of all disks, the scan finds the music files, the
// added-songs tip offers recognition, and the local page lists the songs. The
// reference host's local music module scans a real temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "IChannel.h"
#include "MemoryLocalMusicData.h"
#include "TestHost.h"
#include "ui/List.h"
#include "ui/TabLayout.h"

namespace {

TEST(LocalLibraryJourneyTest, EmptyPageToListedSongs) {
  TestHost host;
  const std::filesystem::path music = host.temp_dir() + "music";
  std::filesystem::create_directories(music / "周杰伦");
  for (const char* name : {"晴天.mp3", "稻香.flac", "说明.txt"}) {
    std::ofstream(music / "周杰伦" / name) << "0123456789";
  }
  modules::MemoryLocalMusicData library(music.string() + "/");
  host.data().Register("modlocalmusicdata", &library);
  host.LoadChannel()->Activate();

  auto* tabs = host.Find<CTabLayoutUI>("downloadrightwnd");
  ASSERT_NE(tabs, nullptr);
  tabs->SelectItem("localemptywnd");
  std::string tip_text;
  host.OnModal("RecoTipDialog", [&](CWindowWnd& window) {
    auto& tip = static_cast<CJxBaseDialog&>(window);
    tip_text = tip.FindControl("label_text1")->GetText();
    EXPECT_TRUE(TestHost::ClickIn(tip, "button_cancel"));
  });
  ASSERT_TRUE(host.Click("button_autoscan"));
  host.RunUntilIdle();

  EXPECT_EQ(tip_text, "您共有2首歌曲添加成功") << "the text file is no song";
  EXPECT_EQ(host.RightPage(), "localmusicpanel") << "a scan start turns the empty page off";
  bool shows_notice = true;
  host.config().GetConfigBool("App", "ShowLocalNotice", shows_notice, true);
  EXPECT_FALSE(shows_notice);
  EXPECT_GE(host.Find<CListUI>("LocalMusicArrangeList")->GetCount(), 1);
  EXPECT_EQ(host.Find<CListUI>("localmusicList")->GetCount(), 2);
  host.UnloadChannel();
}

}  // namespace
