#include "dialogs/DownSingleSongDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/DownloadChannel.h"
#include "TestHost.h"
#include "WebDownloadDialogTestApi.h"
#include "datadef/SongInfoBase.h"
#include "jxlib/JxPath.h"
#include "jxlib/Path.h"
#include "jxlib/UrlEncode.h"
#include "os/Window.h"
#include "ui/Control.h"
#include "ui/JxMessageBox.h"

namespace {

// Builds one "sN" value of a download call. Split at the tabs, the title is field 0, the rid field
// 3 and the quality name field 6; fields 4 and 5 stay empty. The whole string is encoded because
// tabs and Chinese text have to survive inside a query.
std::string Item(const std::string& name, const std::string& rid, const std::string& quality) {
  return UrlEncode::Encode(name + "\t歌手\t专辑\t" + rid + "\t\t\t" + quality);
}

// Each test gets a fresh fixture, so configuration, logs and recorded calls start empty. The
// constructor only prepares data; no window exists until a test calls Open, which leaves room to
// change the request first.
class DownSingleSongDialogTest : public testing::Test {
 protected:
  DownSingleSongDialogTest() {
    save_ = host.temp_dir() + "save/";
    Dir::CreateDirectory(save_);
    // The song comes from the fake download module and the fixture never deletes it; song_ and
    // songs_ are plain pointers.
    song_ = host.download().NewSong("晴天", "周杰伦", "music_1");
    songs_ = {song_};
    // Ties the quality levels 0 to 3 to the format numbers 1, 3, 6 and 8. The tests rely on this
    // table: formats added to a resource set use the right-hand numbers, while the stored
    // "downsongtype" and the downloaded checks use the levels.
    host.download().SetFormatForLevel(0, 1);
    host.download().SetFormatForLevel(1, 3);
    host.download().SetFormatForLevel(2, 6);
    host.download().SetFormatForLevel(3, 8);
  }

  // Creates the window as the channel's modal run does, without the run.
  void Open() {
    // Serve has to come before Create: the window asks for resources and loads its page while it
    // is being created, and both depend on the request.
    dialog_.Serve(DownloadRequest::CopyOf(songs_, source_, false), nullptr);
    dialog_.Create(host.main_frame().GetMainWnd(), "", 0, 0, 0, 0, 0, 0);
    // The view the dialog has just created is the newest one the host knows, so it must be fetched
    // after Create.
    page_ = host.html().last();
    ASSERT_NE(page_, nullptr);
  }
  std::string Call(const std::string& text) { return page_->Call(text); }
  std::string Pos() { return UrlEncode::Encode(save_); }
  // Runs the pending messages before looking at the handle, so that a close requested by a page
  // call has taken effect. Checks that follow it also see notices that were still queued.
  bool IsOpen() {
    host.RunUntilIdle();
    return IsWindow(dialog_.GetHWND());
  }
  // SendMessage returns only after the dialog has handled the message, so a caller may detach or
  // change the song's resource set straight afterwards.
  void DeliverResources(CSongInfoBase* song) {
    ::SendMessage(dialog_.GetHWND(), WM_SONGRES_READY, reinterpret_cast<WPARAM>(song), 0);
  }
  std::vector<std::string> ChargeLogs() {
    std::vector<std::string> texts;
    for (const auto& record : host.LogsOf("DownloadCharge.txt")) texts.push_back(record.text);
    return texts;
  }
  std::string StatisticsOf(const std::string& action) {
    for (const auto& record : host.LogsOf("Statistics.txt")) {
      if (record.tag == action) return record.text;
    }
    return "<none>";
  }

  // Declared first so that it is destroyed last: the dialog, further down, still has its host
  // while it is torn down.
  TestHost host;
  std::string save_;
  CSongInfoBase* song_ = nullptr;
  std::vector<CSongInfoBase*> songs_;
  std::string source_;
  CDownSingleSongDialog dialog_;
  // Not owned here. It is null until Open runs and stays usable as long as dialog_ exists, even
  // after the window has closed.
  ScriptedHtmlView* page_ = nullptr;
};

TEST_F(DownSingleSongDialogTest, OpensThePageOverDownloadInfo) {
  Open();
  CControlUI* area = dialog_.FindControl("DownloadInfo");
  ASSERT_NE(area, nullptr);
  EXPECT_GT(RectWidth(area->GetPos()), 0);
  EXPECT_EQ(page_->action(), static_cast<IWebAction*>(&dialog_));
  EXPECT_EQ(page_->parent(), dialog_.GetHWND());
  EXPECT_EQ(page_->style(), 0x50200000u);
  EXPECT_EQ(page_->rect(), area->GetPos());
  const std::string url = GetJxPath(kJxPathData) + "webdata/netsong/download_single.html";
  EXPECT_EQ(page_->Last("Show")->Text(), "Show(1," + url + ")");
  EXPECT_EQ(host.download().Last("RequestSongRes")->Text(), "RequestSongRes(晴天,0)");
  EXPECT_EQ(host.update_web().Count("UpdateWebPages"), 1) << "the page folder was empty";
  EXPECT_EQ(ChargeLogs(), (std::vector<std::string>{"OnInitDialog Start", "OnInitDialog End"}));
  EXPECT_EQ(dialog_.GetSkinStyle(), "PopWnd");
  // Counts the dialog's registrations while it is open; the same loop after the close expects
  // zero, so no module can call back into a closed dialog.
  for (const char* name : {"modUser_2", "modConfigOb", "modUser_4"})
    EXPECT_EQ(host.messages().ObserverCount(name), 1) << name;

  ASSERT_TRUE(TestHost::ClickIn(dialog_, "button_Close"));
  EXPECT_FALSE(IsOpen());
  for (const char* name : {"modUser_2", "modConfigOb", "modUser_4"})
    EXPECT_EQ(host.messages().ObserverCount(name), 0) << name;
  EXPECT_FALSE(page_->released()) << "the view lives as long as the dialog";
}

TEST_F(DownSingleSongDialogTest, MvRequestLoadsTheMvPage) {
  // Song type 4 selects the video variant of the page, seen as "?downtype=mv" on the same URL. It
  // is set before Open because the URL is built during creation.
  dialog_.m_nDownSongType = 4;
  songs_.push_back(host.download().NewSong("b", "", "music_2"));
  Open();
  EXPECT_EQ(page_->last_url(),
            GetJxPath(kJxPathData) + "webdata/netsong/download_single.html?downtype=mv");
  EXPECT_FALSE(host.download().Called("RequestSongRes")) << "two songs ask for nothing";
}

TEST_F(DownSingleSongDialogTest, WithoutPageHostTheDialogStaysEmpty) {
  // With this module gone the page view cannot be created. Open is not used here, since it insists
  // on a view; the window itself must still come up, and the log must name the failed step between
  // start and end.
  host.RemoveModule("IIEProxyHostData");
  dialog_.Serve(DownloadRequest::CopyOf(songs_, source_, false), nullptr);
  dialog_.Create(host.main_frame().GetMainWnd(), "", 0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(ChargeLogs(), (std::vector<std::string>{"OnInitDialog Start",
                                                    "m_pDownloadPage->Create == false",
                                                    "OnInitDialog End"}));
  // Nothing is asserted after these two calls: the test passes if the handlers cope with having no
  // page to talk to.
  dialog_.OnChargeInfoReady();
  dialog_.OnLogout();
}

TEST_F(DownSingleSongDialogTest, FormatsAppearOnceResourcesArrive) {
  Open();
  // Before any resources arrive both format lists are null rather than empty arrays, and titles
  // and artists are percent-encoded.
  const std::string before = Call("DGetMusicListInfo");
  EXPECT_EQ(before,
            "{\"musiclist\":[{\"name\":\"%E6%99%B4%E5%A4%A9\",\"rid\":\"music_1\","
            "\"artist\":\"%E5%91%A8%E6%9D%B0%E4%BC%A6\",\"album\":\"\",\"artistid\":\"0\","
            "\"albumid\":\"0\",\"musicformat\":null,\"mvformat\":null}]}");

  CNetResourceSet resources;
  // The sizes sit on the edges of the display rule. 1048575 bytes is one short of a megabyte and
  // shows as "1023 KB", rounded down; 1048576 shows as "1.00 MB". 3 MB gives "3.00" but 10 MB
  // gives "10.0", three digits in both. Format 3 with bitrate 0 is shown as 128K, while format 6
  // keeps its given 256K.
  resources.AddFormat(1, 500 * 1024, 0);
  resources.AddFormat(3, 3 * 1048576, 0);
  resources.AddFormat(6, 10 * 1048576, 256);
  resources.AddFormat(8, 1048575, 900);
  resources.AddFormat(12, 50 * 1048576, 0);
  resources.AddFormat(14, 1048576, 0);
  song_->SetNetResSet(&resources);
  DeliverResources(song_);
  song_->SetNetResSet(nullptr);  // the dialog keeps its own copy

  const std::string after = Call("DGetMusicListInfo");
  // The list runs from the best quality down to the lowest, the reverse of the order in which the
  // formats were added.
  EXPECT_NE(after.find("\"musicformat\":[{\"name\":\"无损音质\",\"size\":\"1023 KB/无损/APE\"},"
                       "{\"name\":\"超品音质\",\"size\":\"10.0 MB/256K/MP3\"},"
                       "{\"name\":\"高品音质\",\"size\":\"3.00 MB/128K/MP3\"},"
                       "{\"name\":\"流畅音质\",\"size\":\"500 KB/WMA\"}]"),
            std::string::npos)
      << after;
  EXPECT_NE(after.find("\"mvformat\":[{\"name\":\"高清画质\",\"size\":\"1.00 MB/MKV\"}]"),
            std::string::npos)
      << "the best video format is 14" << after;
}

TEST_F(DownSingleSongDialogTest, TwoSongsNeverListFormats) {
  CSongInfoBase* second = host.download().NewSong("b", "", "music_2");
  // A negative id checks that the number is written out with its sign.
  second->SetArtistId(-5);
  songs_.push_back(second);
  Open();
  CNetResourceSet resources;
  resources.AddFormat(6, 1000, 0);
  // The resources do reach the dialog here, so the missing format list below comes from there
  // being two songs and not from missing data.
  song_->SetNetResSet(&resources);
  DeliverResources(song_);
  const std::string list = Call("DGetMusicListInfo");
  EXPECT_EQ(list.find("\"musicformat\":["), std::string::npos) << list;
  EXPECT_NE(list.find("\"artistid\":\"-5\""), std::string::npos);

  // Serving again replaces the earlier request even while the window is open. With no songs the
  // answer is an empty string, not a JSON object with an empty list.
  dialog_.Serve(DownloadRequest(), nullptr);
  EXPECT_EQ(Call("DGetMusicListInfo"), "") << "an empty request lists nothing";
}

TEST_F(DownSingleSongDialogTest, SavePositionsListHistoryThenDefault) {
  Open();
  host.download().SetSavePathHistory({"D:\\音乐\\", "/home/a b/"});
  // Backslashes, spaces and Chinese characters are all percent-encoded, so a Windows path needs no
  // JSON escaping. The default folder comes last under its own key.
  EXPECT_EQ(Call("DGetSavePosition"),
            "{\"position\":[{\"pos\":\"D%3A%5C%E9%9F%B3%E4%B9%90%5C\"},{\"pos\":\"%2Fhome%2Fa%20b%2F\"},"
            "{\"defaultpos\":\"" + UrlEncode::Encode(GetJxPath(kJxPathSongs)) + "\"}]}");
  Call("DClearPosition");
  EXPECT_TRUE(host.download().Called("ClearSavePathHistory"));
}

TEST_F(DownSingleSongDialogTest, SelectPositionRefusesTheCacheAndShortensLongPaths) {
  Open();
  host.config().SetConfigString("Setting", "temppath", "D:\\Cache", false);
  // The first selection is cancelled and must leave no trace. The second picks a subfolder of the
  // cache spelled in lower case, so the comparison has to ignore case and cover nested folders.
  // The page must not have been told of either.
  host.os().CancelFolderNext();
  Call("DSelectPosition");
  host.os().PickFolderNext("d:\\cache\\sub");
  Call("DSelectPosition");
  ASSERT_NE(host.os().last_box(), nullptr);
  EXPECT_EQ(host.os().last_box()->text, "下载歌曲保存目录不能是资源缓存目录及子目录，换个目录试试。");
  EXPECT_EQ(host.os().folder_titles().front(), "选择歌曲存放文件夹");
  EXPECT_FALSE(page_->Called("CallJsFunction"));

  const std::string whole = "D:\\" + std::string(45, 'a');  // 48 + "\" = 49
  host.os().PickFolderNext(whole);
  Call("DSelectPosition");
  EXPECT_EQ(page_->Last("CallJsFunction")->Text(), "CallJsFunction(downSavePostion," + whole + "\\)");

  std::string chinese = "D:\\";
  for (int i = 0; i < 22; ++i) chinese += "音乐";  // with "\": 48 characters, 136 bytes
  host.os().PickFolderNext(chinese + "\\");
  Call("DSelectPosition");
  EXPECT_EQ(page_->Last("CallJsFunction")->Text(),
            "CallJsFunction(downSavePostion," + chinese + "\\)")
      << "the length is counted in characters";

  // The limit lies between the two lengths tested: 49 characters including the closing backslash
  // are shown whole, 50 are cut to the drive, "..." and the last folder.
  const std::string long_path = "D:\\" + std::string(42, 'b') + "\\Old";  // 49 + "\" = 50
  host.os().PickFolderNext(long_path);
  Call("DSelectPosition");
  EXPECT_EQ(page_->Last("CallJsFunction")->Text(), "CallJsFunction(downSavePostion,D:\\...\\Old)");
}

TEST_F(DownSingleSongDialogTest, ShortenedFolderSentBackMeansTheChosenFolder) {
  Open();
  // The sixty-character folder name alone is over the display limit, so the page is sure to
  // receive a shortened form, which names no real folder. When that text comes back as "pos", the
  // dialog has to map it to the folder that was picked; the missing message box shows it was
  // recognised as existing.
  const std::string deep = save_ + std::string(60, 'x') + "/";
  Dir::CreateDirectory(deep);
  host.os().PickFolderNext(deep);
  Call("DSelectPosition");
  const std::string shown = page_->Last("CallJsFunction")->args[1];
  ASSERT_NE(shown, deep);
  Call("DDownload?n=1&pos=" + UrlEncode::Encode(shown) + "&s1=" + Item("晴天", "music_1", "高品音质"));
  EXPECT_EQ(host.download().Last("SetSavePath")->Text(), "SetSavePath(" + deep + ")");
  EXPECT_TRUE(host.os().boxes().empty());
}

TEST_F(DownSingleSongDialogTest, HqConfigReadsAndWritesTheQuality) {
  Open();
  EXPECT_EQ(Call("DHQConfig?type=get"), "1");
  EXPECT_EQ(Call("DHQConfig?type=set&hq=3"), "3");
  // The parameter name is matched without regard to case.
  EXPECT_EQ(Call("DHQConfig?TYPE=get"), "3");
  // Text that is no number and a level outside the range both answer with an empty string. The
  // final read still gives 3, the last level accepted.
  EXPECT_EQ(Call("DHQConfig?type=set&hq=abc"), "");
  EXPECT_EQ(Call("DHQConfig?type=set&hq=9"), "");
  EXPECT_EQ(Call("DHQConfig?type=other"), "");
  EXPECT_EQ(Call("DHQConfig?type=get"), "3") << "bad levels are not stored";
}

TEST_F(DownSingleSongDialogTest, DownloadHandsTheParsedSongsOver) {
  MessageProbe& phone = host.Probe("modandroidmgrobserver");
  source_ = "歌单";
  Open();
  // Set before the download so that its effect can be seen: the value is carried over to
  // "SaveCover" in the "Lyric" section, which is read below with a default of true to rule out a
  // mere fallback.
  host.config().SetConfigBool("downloadsetting", "isdowncover", false);
  // Keys are in upper case, and s1 is absent although n is 2. The gap is skipped and s2 alone is
  // downloaded, its upper-case rid passed on unchanged.
  Call("DDownload?N=2&POS=" + Pos() + "&S2=" + Item("晴天", "MUSIC_9", "超品音质"));
  const RecordedCall* add = host.download().Last("AddDownloadTasks");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->Text(), "AddDownloadTasks(晴天,1,歌单,0)");
  EXPECT_EQ(host.download().Last("IsSongDownloaded")->Text(), "IsSongDownloaded(晴天,2)");
  EXPECT_EQ(host.download().Last("SetSavePath")->Text(), "SetSavePath(" + save_ + ")");
  int level = 0;
  host.config().GetConfigInt("downloadsetting", "downsongtype", level, 0);
  EXPECT_EQ(level, 2);
  std::string path;
  host.config().GetConfigString("Setting", "songpath", path, "");
  EXPECT_EQ(path, save_);
  bool cover = true;
  host.config().GetConfigBool("Lyric", "SaveCover", cover, true);
  EXPECT_FALSE(cover);
  EXPECT_EQ(host.charge().Last("ReportCharge")->Text(), "ReportCharge(download,,MUSIC_9,320,audio)");
  EXPECT_EQ(StatisticsOf("RD_DOWNLOAD_MUSIC"), "RID:MUSIC_9 |  | 0");
  EXPECT_FALSE(IsOpen());
  ASSERT_EQ(phone.WithId(phone_events::PhoneNotice24.id).size(), 1u);
  EXPECT_EQ(phone.WithId(phone_events::PhoneNotice24.id)[0].Text(0), "false");
  EXPECT_EQ(host.download().added_songs().size(), 1u) << "the module keeps its own copy";
}

TEST_F(DownSingleSongDialogTest, LastQualityNameDecidesAndBadItemsAreDropped) {
  Open();
  // Of the four items, b is dropped for its "video_" rid and d lies beyond n=3, while c is kept
  // despite its empty quality name. The level goes to 3 with s1, then to 0 with s2, and s3 does
  // not change it. The numbers recorded after the names run 1,2 for a and c, although c arrived as
  // s3.
  Call("DDownload?n=3&pos=" + Pos() + "&s1=" + Item("a", "music_1", "无损音质") +
       "&s2=" + Item("b", "video_2", "流畅音质") + "&s3=" + Item("c", "music_3", "") +
       "&s4=" + Item("d", "music_4", "高品音质"));
  EXPECT_EQ(host.download().Last("AddDownloadTasks")->Text(), "AddDownloadTasks(a|c,1,2,,0)");
  int level = 0;
  host.config().GetConfigInt("downloadsetting", "downsongtype", level, 0);
  EXPECT_EQ(level, 0) << "s2's name counts although its song was dropped; s4 is beyond n";
}

TEST_F(DownSingleSongDialogTest, DownloadStopsWhileTheFolderIsNotValid) {
  Open();
  const std::string items = "&s1=" + Item("a", "music_1", "高品音质");
  Call("DDownload?n=1&pos=" + items);
  EXPECT_EQ(host.os().last_box()->text, "请选择歌曲保存目录。");
  // This folder does not exist, so the dialog asks whether to create it. The answer 1 declines,
  // and the download must stop with the window still open.
  host.os().AnswerNextBox(1);
  Call("DDownload?n=1&pos=" + UrlEncode::Encode(save_ + "new/") + items);
  EXPECT_FALSE(host.download().Called("AddDownloadTasks"));
  EXPECT_TRUE(IsOpen());
  // The folder is valid this time, but n=1 announces an item that is not there, so the call ends
  // before any song is checked.
  Call("DDownload?n=1&pos=" + Pos());
  EXPECT_FALSE(host.download().Called("IsSongDownloaded")) << "nothing parsed";
  EXPECT_TRUE(IsOpen());
}

TEST_F(DownSingleSongDialogTest, PageFolderIsResolvedBeforeItIsCreatedAndStored) {
  Open();
  const std::string items = "&s1=" + Item("a", "music_1", "高品音质");
  // The explicit length keeps the inner NUL, at which a plain literal would end. Ten takes in the
  // nine written characters and the literal's own terminator, so the path ends in a NUL as well.
  // Had it been cut at the first one, a folder named "cut" would have appeared, which the next
  // check rules out.
  Call("DDownload?n=1&pos=" + UrlEncode::Encode(save_ + std::string("cut\0rest/", 10)) + items);
  EXPECT_EQ(host.os().last_box()->text, "您选择的文件夹不能写入，换个文件夹试试。");
  EXPECT_FALSE(Dir::IsExistFile(save_ + "cut"));
  EXPECT_FALSE(host.download().Called("AddDownloadTasks"));
  std::string stored = "<absent>";
  host.config().QueryConfigString("Setting", "songpath", stored);
  EXPECT_EQ(stored.find('\0'), std::string::npos) << "no NUL reaches the configuration";

  const std::string elsewhere = host.temp_dir() + "elsewhere/";
  host.os().AnswerNextBox(kJxAnswerFirstButton);
  // The path resolves in steps: "a/.." cancels out, the next ".." leaves save/, and "elsewhere"
  // ends up beside it. The question, the new folder, the stored setting and the download module
  // must all carry that resolved form; creating the raw path piece by piece would leave a folder
  // "a" behind.
  Call("DDownload?n=1&pos=" + UrlEncode::Encode(save_ + "a/../../elsewhere/") + items);
  EXPECT_EQ(host.os().last_box()->text,
            "您输入的文件夹好像不存在，在所选位置创建此文件夹？\n" + elsewhere);
  EXPECT_TRUE(Dir::IsDirectory(elsewhere));
  EXPECT_FALSE(Dir::IsExistFile(save_ + "a")) << "no folder made on the way";
  host.config().QueryConfigString("Setting", "songpath", stored);
  EXPECT_EQ(stored, elsewhere);
  EXPECT_EQ(host.download().Last("SetSavePath")->Text(), "SetSavePath(" + elsewhere + ")");
}

// What a page sends as the folder is refused unless it names an absolute
// folder the file system can hold, for downloads to the computer and to the
// phone alike: nothing is made, stored or handed over.
TEST_F(DownSingleSongDialogTest, PageFoldersThatWouldLandElsewhereAreRefused) {
  Open();
  const std::string items = "&s1=" + Item("a", "music_1", "高品音质");
  // Each entry fails for its own reason: two relative paths, a drive path that is not absolute on
  // the file system used here, a single name of 300 characters, and two names whose bytes are not
  // valid UTF-8.
  const std::string refused[] = {"../up/",
                                 "relative/folder",
                                 "D:\\Music\\",
                                 save_ + std::string(300, 'n'),
                                 save_ + "\xd2\xf4\xc0\xd6/",
                                 save_ + "bad\xff/"};
  for (const std::string& folder : refused) {
    for (const char* call : {"DDownload", "DToPhone"}) {
      SCOPED_TRACE(std::string(call) + " " + folder.substr(0, 60));
      // The count is taken before the call because every round expects the same text; without it,
      // a box left from the previous round would satisfy the check.
      const size_t boxes = host.os().boxes().size();
      // Prepares a yes to the create-folder question. If a bad path got as far as that question,
      // it would be created and the later checks would fail.
      host.os().AnswerNextBox(kJxAnswerFirstButton);
      Call(std::string(call) + "?n=1&pos=" + UrlEncode::Encode(folder) + items);
      ASSERT_EQ(host.os().boxes().size(), boxes + 1);
      EXPECT_EQ(host.os().last_box()->text, "您选择的文件夹不能写入，换个文件夹试试。");
    }
  }
  EXPECT_FALSE(host.download().Called("AddDownloadTasks"));
  EXPECT_FALSE(host.download().Called("SetSavePath"));
  std::string stored = "<absent>";
  host.config().QueryConfigString("Setting", "songpath", stored);
  EXPECT_EQ(stored, "<absent>");
  // A relative path or "D:" taken literally would show up in the working directory, so that is
  // where leftovers are looked for.
  EXPECT_FALSE(Dir::IsExistFile("../up") || Dir::IsExistFile("relative") || Dir::IsExistFile("D:"));
  EXPECT_TRUE(IsOpen());
}

TEST_F(DownSingleSongDialogTest, AlreadyDownloadedSongs) {
  Open();
  // Both entries are for level 1, the level of the quality name sent below. One song is finished
  // and the other waits as task 4, so nothing is left to add: the finished one brings up the
  // message, the queued one is started, and the dialog stays open.
  host.download().SetDownloaded("music_1", 1, song_);
  host.download().SetQueued("music_2", 1, 4);
  Call("DDownload?n=2&pos=" + Pos() + "&s1=" + Item("a", "music_1", "高品音质") +
       "&s2=" + Item("b", "music_2", "高品音质"));
  EXPECT_EQ(host.os().last_box()->text, "您选择的歌曲已下载完成，去下载频道看看。");
  EXPECT_EQ(host.download().Last("StartTasks")->Text(), "StartTasks(4,正在下载)");
  EXPECT_FALSE(host.download().Called("AddDownloadTasks"));
  EXPECT_TRUE(IsOpen());

  // A request for just one finished song takes another path from the pair above: the dialog closes
  // after handing over an empty list.
  Call("DDownload?n=1&pos=" + Pos() + "&s1=" + Item("a", "music_1", "高品音质"));
  EXPECT_EQ(host.download().Last("AddDownloadTasks")->Text(), "AddDownloadTasks(,,,0)")
      << "one downloaded song is handed over as an empty list";
  EXPECT_FALSE(IsOpen());
}

TEST_F(DownSingleSongDialogTest, RefusedRightKeepsTheDialogOpen) {
  Open();
  // Level 1 corresponds to format 3, and the right for that format is set to 2, which makes the
  // dialog refuse the download.
  host.download().SetRightFormat(1, 3);
  host.vip().format_rights[3] = 2;
  MessageProbe& vip = host.Probe("modvipobserver");
  Call("DDownload?n=1&pos=" + Pos() + "&s1=" + Item("a", "music_1", "高品音质"));
  EXPECT_TRUE(IsOpen());
  EXPECT_FALSE(host.download().Called("AddDownloadTasks"));
  ASSERT_EQ(vip.WithId(vip_events::VipNotice9.id).size(), 1u);
  // Compared by rid and not by address, since the notice need not carry the very object the
  // fixture holds.
  EXPECT_EQ((*vip.WithId(vip_events::VipNotice9.id)[0].args[0].As<CSongInfoBase*>())->GetRid(),
            song_->GetRid())
      << "the request's song";
}

TEST_F(DownSingleSongDialogTest, MvDownloadSendsNoChargeReport) {
  dialog_.m_nDownSongType = 4;
  Open();
  // Only four fields are sent, without the quality name; an item that ends at its rid is still
  // accepted here.
  Call("DDownload?n=1&pos=" + Pos() + "&s1=" + UrlEncode::Encode("a\tb\tc\tmusic_1"));
  EXPECT_TRUE(host.download().Called("AddDownloadTasks"));
  EXPECT_FALSE(host.charge().Called("ReportCharge"));
}

TEST_F(DownSingleSongDialogTest, ToPhoneDownloadsWithoutClassifying) {
  source_ = "打包";
  Open();
  // Marks the song as finished at the very level requested. The computer download would notice
  // this, whereas the phone path must go ahead without asking.
  host.download().SetDownloaded("music_5", 3, song_);
  Call("DToPhone?n=1&pos=" + Pos() + "&s1=" + Item("a", "music_5", "无损音质"));
  EXPECT_EQ(host.download().Last("DownloadToPhone")->Text(), "DownloadToPhone(a,3,打包,-1,)");
  EXPECT_FALSE(host.download().Called("IsSongDownloaded"));
  EXPECT_EQ(host.pack().Last("SetPackSource")->Text(), "SetPackSource(打包,1)");
  // The statistics name music_1, the song the dialog was opened with, although the page sent
  // music_5.
  EXPECT_EQ(StatisticsOf("RD_DOWNLOAD_MUSIC"), "RID:music_1 |  | 0") << "the request's songs";
  bool to_phone = false;
  host.config().GetConfigBool("downloadsetting", "Download2Phone", to_phone, false);
  EXPECT_TRUE(to_phone);
  EXPECT_EQ(host.charge().Last("ReportCharge")->args[3], "1000");
  EXPECT_FALSE(IsOpen());
}

TEST_F(DownSingleSongDialogTest, SmallCalls) {
  MessageProbe& net_song = host.Probe("modnetsong_5");
  Open();
  Call("DPay?d1=abc&x=1");
  // Without d1 the call is ignored, so the count below stays at one.
  Call("DPay?x=1");
  EXPECT_EQ(host.vip().Count("PayAndDownload"), 1);
  EXPECT_EQ(host.vip().Last("PayAndDownload")->Text(), "PayAndDownload(1,abc)");
  EXPECT_EQ(StatisticsOf("ENTRY_DOWNLOAD:PayAndDownload"), "");
  Call("DShowVIPGuide?type=3&action=x");
  EXPECT_EQ(host.vip().Last("ShowVipGuide")->Text(), "ShowVipGuide(1,3)");
  EXPECT_EQ(StatisticsOf("ENTRY_DOWNLOAD:OpenVIP"), "");
  Call("UserReg?");
  EXPECT_EQ(host.user().Last("ShowRegister")->Text(), "ShowRegister(1)");
  Call("UserLogin?type=12");
  EXPECT_EQ(host.user().Last("ShowLogin")->Text(), "ShowLogin(1,0,1,0,0)");
  Call("UserLogin?type=x");
  EXPECT_EQ(host.user().Last("ShowLogin")->args[2], "0");
  Call("DMoreSetting");
  EXPECT_EQ(host.main_frame().calls().back(), "ShowSettingsPage(4,-1,-1)");
  // An unknown call leaves the caller's prepared answer untouched and is passed on as a notice.
  // The notice is queued, so the host has to run before the probe can see it.
  EXPECT_EQ(page_->Call("Unknown?x=1", "kept"), "kept");
  host.RunUntilIdle();
  EXPECT_EQ(net_song.TextsOf(net_song_events::PageCall.id),
            (std::vector<std::string>{"Unknown?x=1"}));
}

TEST_F(DownSingleSongDialogTest, PhoneStatus) {
  Open();
  struct Case {
    // The answer is "1" only when both values are set; each of the other cases clears one of them.
    int state, flag;
    const char* answer;
  } cases[] = {{1, 1, "1"}, {1, 0, "0"}, {0, 1, "0"}};
  for (const Case& c : cases) {
    host.phone().state = c.state;
    host.phone().device_flag = c.flag;
    EXPECT_EQ(Call("DPhoneStatus"), c.answer);
  }
}

TEST_F(DownSingleSongDialogTest, UserCallsAndObserversNeverLogTheToken) {
  Open();
  EXPECT_EQ(Call("UserState?").rfind("devid=", 0), 0u);
  // The login event arrives while the user module still reports nobody logged in, so the dialog
  // must look at the module's state and not trust the event alone.
  host.user_events().Login();
  EXPECT_FALSE(page_->Called("CallJsFunction")) << "no user, no page call";

  host.user().logged_in = true;
  host.user().user = JxUserInfo{7, "u", "secret-token", 9, "nick"};
  // The page does receive the token in this answer; the rule tested is that it stays out of every
  // log record. The nickname belongs to this answer only and is left out of the text sent on
  // login.
  const std::string state = Call("UserState?");
  EXPECT_EQ(state.rfind("uid=7&name=u&pwd=secret-token&sid=9&devid=", 0), 0u) << state;
  EXPECT_NE(state.find("&nickname=nick"), std::string::npos);
  host.user_events().Login();
  const RecordedCall* login = page_->Last("CallJsFunction");
  EXPECT_EQ(login->args[0], "downOnLogin");
  EXPECT_EQ(login->args[1].find("nickname"), std::string::npos);
  host.user_events().Logout();
  EXPECT_EQ(page_->Last("CallJsFunction")->Text(), "CallJsFunction(downOnLogout,)");
  for (const auto& record : host.logs())
    EXPECT_EQ(record.text.find("secret-token"), std::string::npos) << record.text;
}

TEST_F(DownSingleSongDialogTest, ConfigAndChargeObservers) {
  Open();
  // The value is stored first because the event carries only names; the dialog has to read the new
  // folder from the configuration itself.
  host.config().SetConfigString("Setting", "songpath", "/music/new/", true);
  host.config_events().ConfigChanged("any", "songpath");
  EXPECT_EQ(WebDownloadDialogTestApi(dialog_).save_path(), "/music/new/");
  EXPECT_EQ(host.download().Last("SetSavePath")->Text(), "SetSavePath(/music/new/)");
  host.charge_events().ChargeInfoReady();
  host.charge_events().ChargeInfoChanged();
  // The first load is recorded as "Show", so the two navigations counted here come from the two
  // charge events, one each.
  EXPECT_EQ(page_->Count("Navigate"), 2);
  EXPECT_EQ(page_->Last("Navigate")->args[0], WebDownloadDialogTestApi(dialog_).show_url());
}

TEST_F(DownSingleSongDialogTest, ChannelOpensItAndDeliversResources) {
  auto* channel = static_cast<CDownloadChannel*>(host.LoadChannel());
  bool ran = false;
  // The callback runs in place of the modal loop, inside DownloadSongs below, so it may capture
  // locals by reference. The flag proves that it ran at all; otherwise its checks would be skipped
  // unnoticed.
  host.OnModal("DownSingleSongDialog", [&](CWindowWnd& window) {
    ran = true;
    EXPECT_EQ(channel->m_hSingleSongDlgWnd, window.GetHWND());
    CNetResourceSet resources;
    resources.AddFormat(3, 2 * 1048576, 0);
    // A separate object with the same title and rid as the requested song, so the channel and
    // dialog cannot match it by address.
    CSongInfoBase* delivered = host.download().NewSong("晴天", "", "music_1");
    delivered->SetNetResSet(&resources);
    host.download_events().SongResReady(std::vector<CSongInfoBase*>{delivered});
    ScriptedHtmlView* page = host.html().last();
    EXPECT_NE(page->Call("DGetMusicListInfo").find("2.00 MB/128K/MP3"), std::string::npos);
    // Closes the dialog as a successful download does. After the modal run the channel must have
    // cleared its window handle.
    page->Call("DDownload?n=1&pos=" + Pos() + "&s1=" + Item("晴天", "music_1", "高品音质"));
  });
  host.download_events().DownloadSongs(std::vector<CSongInfoBase*>{song_}, kNoReveal, "");
  EXPECT_TRUE(ran);
  EXPECT_TRUE(host.download().Called("AddDownloadTasks"));
  EXPECT_EQ(channel->m_hSingleSongDlgWnd, nullptr) << "a closed dialog leaves no handle";
  host.UnloadChannel();
}

}  // namespace
