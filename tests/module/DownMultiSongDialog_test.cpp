/*
 * Plays the part of a web page inside the batch download dialog and checks what the dialog passes
 * on to the fake host. Open serves a request for songs_ and creates the window, then keeps the
 * dialog's scripted page, so Call works only after it. Each page call is one line of text with the
 * command, the folder and the encoded songs. Results are read back from the calls, message boxes,
 * settings and log records that the host collected. The last test lets the download channel open
 * the dialog itself instead of using Open.
 */
#include "dialogs/DownMultiSongDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/DownloadChannel.h"
#include "TestHost.h"
#include "datadef/SongInfoBase.h"
#include "jxlib/Path.h"
#include "jxlib/UrlEncode.h"
#include "os/Window.h"

namespace {

// Builds one song parameter of seven tab-separated fields: name first, rid fourth, quality
// seventh. The empty fields have to stay, because they keep the quality in its place. The text is
// encoded as a whole so that tabs and Chinese characters survive inside the page call.
std::string Item(const std::string& name, const std::string& rid, const std::string& quality) {
  return UrlEncode::Encode(name + "\t歌手\t专辑\t" + rid + "\t\t\t" + quality);
}

class DownMultiSongDialogTest : public testing::Test {
 protected:
  DownMultiSongDialogTest() {
    save_ = host.temp_dir() + "save/";
    Dir::CreateDirectory(save_);
    songs_ = {host.download().NewSong("a", "", "music_1"), host.download().NewSong("b", "", "music_2"),
              host.download().NewSong("c", "", "music_3")};
    // Levels 0 to 3 get the formats 1, 3, 5 and 7. All differ, so the value in a charge report
    // shows which level it was made for.
    for (int level = 0; level <= 3; ++level) host.download().SetFormatForLevel(level, level * 2 + 1);
  }

  // A failed assertion in here leaves only this helper, not the test that called it, so page_ may
  // still be null afterwards.
  void Open() {
    dialog_.Serve(DownloadRequest::CopyOf(songs_, source_, false), nullptr);
    dialog_.Create(host.main_frame().GetMainWnd(), "", 0, 0, 0, 0, 0, 0);
    page_ = host.html().last();
    ASSERT_NE(page_, nullptr);
  }
  std::string Call(const std::string& text) { return page_->Call(text); }
  std::string Pos() { return UrlEncode::Encode(save_); }
  // Closing may be posted rather than immediate, so waiting messages run before the window handle
  // is tested.
  bool IsOpen() {
    host.RunUntilIdle();
    return IsWindow(dialog_.GetHWND());
  }
  std::string Title() {
    CControlUI* title = dialog_.FindControl("text_title");
    return title ? title->GetText() : "<missing>";
  }

  // Declared before the dialog so that it is built first and destroyed last; the dialog is still
  // tied to the host while it goes away.
  TestHost host;
  std::string save_;
  std::vector<CSongInfoBase*> songs_;
  std::string source_;
  CDownMultiSongDialog dialog_;
  ScriptedHtmlView* page_ = nullptr;
};

TEST_F(DownMultiSongDialogTest, OpensTheMultiPageAndAsksForAllResources) {
  Open();
  EXPECT_NE(page_->last_url().find("webdata/netsong/download_multi.html"), std::string::npos);
  EXPECT_EQ(host.download().Last("RequestSongListRes")->Text(), "RequestSongListRes(a|b|c,0)");
  EXPECT_TRUE(host.LogsOf("DownloadCharge.txt").empty()) << "this dialog logs nothing";
  EXPECT_EQ(Title(), "批量下载");
}

TEST_F(DownMultiSongDialogTest, OriginLabelShowsThePackTitle) {
  source_ = "专辑包";
  Open();
  EXPECT_EQ(Title(), "打包下载");
}

TEST_F(DownMultiSongDialogTest, FormatsPerSongByRid) {
  Open();
  // A second object with the rid of songs_[0]: the formats must reach the list by rid, not by
  // pointer.
  CSongInfoBase* first = host.download().NewSong("a", "", "music_1");
  CNetResourceSet resources;
  resources.SetRid("music_1");
  resources.AddFormat(7, 4 * 1048576, 0);
  resources.AddFormat(12, 1048576, 0);
  first->SetNetResSet(&resources);
  // "x" belongs to no requested song. SendMessage returns only after the message is handled, so
  // passing the address of a local vector is enough.
  std::vector<CSongInfoBase*> delivered{first, host.download().NewSong("x")};
  ::SendMessage(dialog_.GetHWND(), WM_SONGRES_READY, reinterpret_cast<WPARAM>(&delivered), 0);

  const std::string list = Call("DGetMusicListInfo");
  EXPECT_NE(list.find("\"rid\":\"music_1\",\"artist\":\"\",\"album\":\"\",\"artistid\":\"0\","
                      "\"albumid\":\"0\",\"musicformat\":[{\"name\":\"无损音质\",\"size\":\"4.00 MB/无损/APE\"}],"
                      "\"mvformat\":null"),
            std::string::npos)
      << list;
  // Nothing was delivered for music_2, so it stays in the list with null formats instead of being
  // left out.
  EXPECT_NE(list.find("\"rid\":\"music_2\",\"artist\":\"\",\"album\":\"\",\"artistid\":\"0\","
                      "\"albumid\":\"0\",\"musicformat\":null,\"mvformat\":null"),
            std::string::npos)
      << list;
}

TEST_F(DownMultiSongDialogTest, DownloadUsesEachSongsLevel) {
  MessageProbe& phone = host.Probe("modandroidmgrobserver");
  Open();
  // The song is present at level 0 but requested at level 3, so it must still be handed over.
  host.download().SetDownloaded("music_1", 0, songs_[0]);
  Call("DDownload?n=2&pos=" + Pos() + "&s1=" + Item("a", "music_1", "无损音质") + "&s2=" +
       Item("b", "music_2", "流畅音质"));
  EXPECT_EQ(host.download().Named("IsSongDownloaded")[0].Text(), "IsSongDownloaded(a,3)");
  EXPECT_EQ(host.download().Named("IsSongDownloaded")[1].Text(), "IsSongDownloaded(b,0)");
  EXPECT_EQ(host.download().Last("AddDownloadTasksWithLevels")->Text(),
            "AddDownloadTasksWithLevels(a|b,1,2,3,0,,0)");
  // Starts at 0 with a default of 0, so the 1 can only come from the stored setting. It is neither
  // of the two levels requested, 3 and 0.
  int level = 0;
  host.config().GetConfigInt("downloadsetting", "downsongtype", level, 0);
  EXPECT_EQ(level, 1);
  const auto reports = host.charge().Named("ReportCharge");
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].args[3], "48") << "level 3 is format 7";
  EXPECT_EQ(reports[1].args[3], "96") << "level 0 is format 1";
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(phone.WithId(phone_events::PhoneNotice24.id).size(), 1u);
}

// The first item names a video quality, the second has an mv_ rid and the fourth stops after four
// fields. Only c is left, and its position is 1, not 3, because positions count the items that
// were kept.
TEST_F(DownMultiSongDialogTest, ItemsWithoutQualityOrRidAreDroppedWhole) {
  Open();
  Call("DDownload?n=4&pos=" + Pos() + "&s1=" + Item("a", "music_1", "高清画质") + "&s2=" +
       Item("b", "mv_2", "超品音质") + "&s3=" + Item("c", "music_3", "超品音质") + "&s4=" +
       UrlEncode::Encode("d\tx\ty\tmusic_4"));
  EXPECT_EQ(host.download().Last("AddDownloadTasksWithLevels")->Text(),
            "AddDownloadTasksWithLevels(c,1,2,,0)");
}

TEST_F(DownMultiSongDialogTest, OneSongAlreadyDownloadedIsTold) {
  Open();
  // Queued at level 2, the same level the page asks for. The 3 given here comes back as the task
  // that StartTasks starts.
  host.download().SetQueued("music_1", 2, 3);
  Call("DDownload?n=1&pos=" + Pos() + "&s1=" + Item("a", "music_1", "超品音质"));
  EXPECT_EQ(host.os().last_box()->text, "您选择的歌曲已下载完成，去下载频道看看。");
  EXPECT_EQ(host.download().Last("StartTasks")->Text(), "StartTasks(3,正在下载)");
  EXPECT_TRUE(IsOpen());
}

TEST_F(DownMultiSongDialogTest, RefusedRightClosesTheDialog) {
  Open();
  host.user().download_right = false;
  Call("DDownload?n=1&pos=" + Pos() + "&s1=" + Item("a", "music_1", "超品音质"));
  EXPECT_FALSE(host.download().Called("AddDownloadTasksWithLevels"));
  EXPECT_FALSE(IsOpen());
}

TEST_F(DownMultiSongDialogTest, DownloadFreeTakesOnlyFreeSongsAtLevelOne) {
  // The extra 0x1 does not make b free; the next test shows that 0x10 alone is not free either.
  // The null song added below must simply be passed over.
  songs_[1]->SetSongCharge(0x10 | 0x1);
  songs_.push_back(nullptr);
  Open();
  host.download().SetDownloaded("music_1", 1, songs_[0]);
  // The count and the item in the call have no effect: the free songs a and c come from the
  // request itself. Song a is already there at level 1, which leaves c at position 2.
  Call("DDownFree?pos=" + Pos() + "&n=5&s1=" + Item("b", "music_2", "无损音质"));
  const RecordedCall* add = host.download().Last("AddDownloadTasksWithLevels");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->args[0], "c") << "a is downloaded, b is not free";
  EXPECT_EQ(add->args[1], "2") << "c is the second free song";
  EXPECT_EQ(add->args[2], "1,1") << "one level per free song";
  EXPECT_EQ(host.charge().Last("ReportCharge")->args[3], "128") << "level 1 is format 3";
  const auto logs = host.LogsOf("Statistics.txt");
  bool free_logged = false;
  for (const auto& record : logs) {
    if (record.tag == "ENTRY_DOWNLOAD:DownloadOnlyFree") free_logged = true;
    if (record.tag == "RD_DOWNLOAD_MUSIC") {
      EXPECT_EQ(record.text, "RID:music_1,music_3 |  | 0");
    }
  }
  EXPECT_TRUE(free_logged);
  EXPECT_FALSE(IsOpen());
}

// The module is still called, with empty lists, and no message box appears.
TEST_F(DownMultiSongDialogTest, DownloadFreeWithNoFreeSongHandsOverNothing) {
  for (CSongInfoBase* song : songs_) song->SetSongCharge(0x10);
  Open();
  Call("DDownFree?pos=" + Pos());
  EXPECT_EQ(host.download().Last("AddDownloadTasksWithLevels")->Text(),
            "AddDownloadTasksWithLevels(,,,,0)");
  EXPECT_TRUE(host.os().boxes().empty());
}

TEST_F(DownMultiSongDialogTest, ToPhoneChecksTheRightBeforeTheFolder) {
  Open();
  host.user().download_right = false;
  // The empty folder would be the next thing to complain about, so the absence of a box proves the
  // order of the checks. Unlike a refused DDownload, this refusal leaves the dialog open.
  Call("DToPhone?n=1&pos=&s1=" + Item("a", "music_1", "无损音质"));
  EXPECT_TRUE(host.os().boxes().empty()) << "no folder question after a refusal";
  EXPECT_TRUE(IsOpen());

  host.user().download_right = true;
  // Serving again replaces the request of the open window, here to give it a source name.
  dialog_.Serve(DownloadRequest::CopyOf(songs_, "包", false), nullptr);
  Call("DToPhone?n=1&pos=" + Pos() + "&s1=" + Item("a", "music_1", "无损音质"));
  // The page asked for the lossless quality, yet the phone gets level 1.
  EXPECT_EQ(host.download().Last("DownloadToPhone")->Text(), "DownloadToPhone(a,1,包,-1,)");
  EXPECT_EQ(host.pack().Last("SetPackSource")->Text(), "SetPackSource(包,1)");
  EXPECT_EQ(host.charge().Last("ReportCharge")->args[3], "128") << "level 1 is format 3";
  EXPECT_FALSE(IsOpen());
}

TEST_F(DownMultiSongDialogTest, PayIsMatchedWithoutQuestionMark) {
  Open();
  // The parameter follows the command name directly; the 1 and the text after the equals sign
  // arrive as two arguments.
  Call("DPayd1=xyz");
  EXPECT_EQ(host.vip().Last("PayAndDownload")->Text(), "PayAndDownload(1,xyz)");
}

TEST_F(DownMultiSongDialogTest, ChannelOpensItForSeveralSongs) {
  auto* channel = static_cast<CDownloadChannel*>(host.LoadChannel());
  bool ran = false;
  // The handler runs while DownloadSongs is still inside the modal dialog. It takes the page from
  // the host because page_ is set only by Open.
  host.OnModal("DownMultiSongDialog", [&](CWindowWnd& window) {
    ran = true;
    EXPECT_EQ(channel->m_hMultiSongDlgWnd, window.GetHWND());
    host.html().last()->Call("DDownload?n=2&pos=" + Pos() + "&s1=" + Item("a", "music_1", "高品音质") +
                             "&s2=" + Item("b", "music_2", "高品音质"));
  });
  host.download_events().DownloadSongs(std::vector<CSongInfoBase*>{songs_[0], songs_[1]}, kNoReveal,
                                       "pack");
  EXPECT_TRUE(ran);
  EXPECT_EQ(host.download().Last("AddDownloadTasksWithLevels")->Text(),
            "AddDownloadTasksWithLevels(a|b,1,2,1,1,pack,0)");
  host.UnloadChannel();
}

}  // namespace
