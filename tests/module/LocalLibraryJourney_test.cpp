// The local library from empty to listed, as a user first meets it: the
// empty page offers a scan of all disks, the scan finds the music files, the
// added-songs tip offers recognition, and the local page lists the songs. The
// reference host's local music module scans a real temporary folder on its
// worker thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "IChannel.h"
#include "AudioFiles.h"
#include "PumpUntil.h"
#include "TestHost.h"
#include "library/LocalMusicModule.h"
#include "ui/List.h"
#include "ui/TabLayout.h"

namespace {

TEST(LocalLibraryJourneyTest, EmptyPageToListedSongs) {
  TestHost host;
  const std::filesystem::path music = host.temp_dir() + "music";
  std::filesystem::create_directories(music / "周杰伦");
  AudioFiles::WriteMp3((music / "周杰伦" / "晴天.mp3").string());
  AudioFiles::WriteFlac((music / "周杰伦" / "稻香.flac").string());
  std::ofstream(music / "周杰伦" / "说明.txt") << "0123456789";
  modules::LocalMusicModule library({host.temp_dir() + "data", {music.string()}}, host.loop());
  host.data().Register("modlocalmusicdata", &library);
  ASSERT_TRUE(PumpUntil(host.loop(), [&] { return library.loaded(); }));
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
  ASSERT_TRUE(PumpUntil(host.loop(), [&] { return library.GetWorkState() == kLocalIdle; }));

  EXPECT_EQ(tip_text, "您共有2首歌曲添加成功") << "the text file is no song";
  EXPECT_EQ(host.RightPage(), "localmusicpanel") << "a scan start turns the empty page off";
  bool shows_notice = true;
  host.config().GetConfigBool("App", "ShowLocalNotice", shows_notice, true);
  EXPECT_FALSE(shows_notice);
  EXPECT_GE(host.Find<CListUI>("LocalMusicArrangeList")->GetCount(), 1);
  EXPECT_EQ(host.Find<CListUI>("localmusicList")->GetCount(), 2);
  host.UnloadChannel();
  host.data().Unregister("modlocalmusicdata");
}

}  // namespace
