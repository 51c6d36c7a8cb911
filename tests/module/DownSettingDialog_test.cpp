/*
 * Operates the native download dialog through its named controls and checks what reaches the fake
 * download module, phone, settings and main frame. A test adds songs, calls Open, delivers
 * resources if it needs format options, clicks, and then runs the waiting messages before it looks
 * at the result. The thread through most tests is the download level: 0 is WMA, 1 is 128K, 2 is
 * 320K, 3 is lossless and 4 is video. It is read from the settings, fitted to what a song offers
 * and changed by the options. The last group goes through the download channel, where the dialog
 * runs modally or finishes without asking.
 */
#include "dialogs/DownSettingDialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "BallonWndTestApi.h"
#include "DownSettingDialogTestApi.h"
#include "channel/DownloadChannel.h"
#include "DownloadChannelTestApi.h"
#include "channel/HostAccess.h"
#include "IVIPDataObserver.h"
#include "dialogs/PathListDialog.h"
#include "TestHost.h"
#include "os/Window.h"
#include "ui/BallonWnd.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/Edit.h"
#include "ui/Option.h"
#include "ui/RecordingCanvas.h"

namespace {

// Opens a dialog without a nested loop, so that the test drives it and the clock.
void ShowWithoutLoop(CJxBaseDialog& dialog, HWND owner) {
  dialog.Create(owner, "", 0, 0, 0, 0, 0, 0);
  dialog.ShowWindow(true);
}

// Options for a single song. The first five stand at the index of their level, 0 to 4; the AAC
// option is the special case for cloud songs.
constexpr const char* kSongOptions[] = {"DownWMASong", "DownMP3128Song", "DownMP3320Song",
                                        "DownAPESong", "DownMKVSong", "DownAACSong"};
// Options for several songs, listed best audio first and video last, which is also the order in
// which their labels are painted.
constexpr const char* kPriorityOptions[] = {"DownAPEFirst", "DownMp3320First", "DownMp3128First",
                                            "DownWMAFirst", "DownMKVFirst"};
// The scripted download module's format ids of levels 0 to 3.
constexpr int kFormatOfLevel[] = {1, 2, 6, 8};

class DownSettingDialogTest : public ::testing::Test {
 protected:
  DownSettingDialogTest() {
    // The strip changes the height of the window and adds a web page, so it is off unless a test
    // turns it on before Open.
    host::SetConfigBool("ModDownloadConf", "AppRecommend", false);
    host_.download().SetSavePathValue(host_.temp_dir());
  }

  // The rid comes from the number of songs so far: the first is music_1, the second music_2.
  // Clearing songs_ starts the numbering again, so rids are unique within one request but repeat
  // from case to case.
  CSongInfoBase* AddSong(const std::string& name, const std::string& artist = "周杰伦") {
    CSongInfoBase* song =
        host_.download().NewSong(name, artist, "music_" + std::to_string(songs_.size() + 1));
    songs_.push_back(song);
    return song;
  }

  // Opens the dialog without a nested loop; posted closes run on RunUntilIdle.
  CDownSettingDialog& Open(const std::string& source = "") {
    // Assigning destroys the previous dialog, so a control pointer taken from it must not be used
    // after another Open.
    dialog_ = std::make_unique<CDownSettingDialog>();
    // The request is made from songs_ as it is now; songs have to be added before Open.
    dialog_->Serve(DownloadRequest::CopyOf(songs_, source, false), nullptr);
    ShowWithoutLoop(*dialog_, host_.main_frame().GetMainWnd());
    return *dialog_;
  }

  // Delivers resources for `song`: the levels offered (0..3) and optionally a video.
  void DeliverResources(CSongInfoBase* song, std::vector<int> levels, bool video = false,
                        int bitrate = 0) {
    // The set carries the rid of the song, by which the dialog decides whether the delivery
    // concerns it. Each audio level gets 3 MB and the video, format 12, gets 50 MB, so the painted
    // sizes tell them apart.
    CNetResourceSet set;
    set.SetRid(song->GetRid());
    for (int level : levels) set.AddFormat(kFormatOfLevel[level], 3 * 1048576, bitrate);
    if (video) set.AddFormat(12, 50 * 1048576, 0);
    song->SetNetResSet(&set);
    dialog_->SendMessage(WM_SONGRES_READY, reinterpret_cast<WPARAM>(song), 0);
  }

  // Returns null while the option does not exist; a single song has none until its resources
  // arrive.
  COptionUI* Option(const std::string& name) {
    return dialog_->Find<COptionUI>(name);
  }

  // The result follows the two name tables, not the order on screen, so 128K comes before 320K
  // here even though it is drawn below it.
  std::vector<std::string> PresentOptions() {
    std::vector<std::string> present;
    for (const char* name : kSongOptions) {
      if (Option(name)) present.push_back(name);
    }
    for (const char* name : kPriorityOptions) {
      if (Option(name)) present.push_back(name);
    }
    return present;
  }

  // Returns the first selected option in table order, or an empty string when there is none.
  std::string SelectedOption() {
    for (const std::string& name : PresentOptions()) {
      if (Option(name)->IsSelected()) return name;
    }
    return "";
  }

  // Does not run waiting messages itself. After a click that closes the dialog, RunUntilIdle has
  // to come first or the window still counts as open.
  bool IsOpen() { return dialog_ && dialog_->GetHWND() && IsWindow(dialog_->GetHWND()); }

  std::string Text(const std::string& name) {
    CControlUI* control = dialog_->FindControl(name);
    return control ? control->GetText() : "<missing>";
  }

  // Paints only the song area onto a canvas that records instead of drawing, and returns the texts
  // in the order they were painted.
  std::vector<std::string> PaintSongArea() {
    RecordingCanvas canvas;
    CControlUI* area = dialog_->FindControl("layout_songinfo");
    dialog_->RenderControl(canvas, area, area->GetPos());
    return canvas.Texts();
  }

  TestHost host_;
  std::vector<CSongInfoBase*> songs_;
  // Declared last, so the dialog is destroyed first, while the host and the list of songs still
  // exist.
  std::unique_ptr<CDownSettingDialog> dialog_;
};

// A source name decides the titles before the number of songs does: two songs from a named source
// show that name, while three without one show their count.
TEST_F(DownSettingDialogTest, TitlesTellWhatIsDownloaded) {
  struct Case {
    int songs;
    const char* source;
    const char* title1;
    const char* title2;
    const char* intros;
  } cases[] = {
      {1, "", "下载歌曲", "晴天-周杰伦", ""},
      {3, "", "批量下载", "您共选择了3首歌曲下载", ""},
      {2, "周杰伦精选", "打包下载", "周杰伦精选", "(同时下载歌词、专辑封面、专辑简介)"},
  };
  for (const Case& c : cases) {
    songs_.clear();
    AddSong("晴天");
    // Starts at 1 because the first song is already added; with one song the loop does nothing.
    for (int i = 1; i < c.songs; ++i) AddSong("稻香");
    Open(c.source);
    EXPECT_EQ(Text("text_title1"), c.title1) << c.songs << c.source;
    EXPECT_EQ(Text("text_title2"), c.title2) << c.songs << c.source;
    EXPECT_EQ(Text("download_oper_intros"), c.intros) << c.songs << c.source;
  }
  // These checks use the dialog left open by the last case.
  EXPECT_EQ(Text("text_vivo_title"), "乐享极智-vivo智能手机推荐您欣赏Hi-Fi品质音乐");
  EXPECT_EQ(dialog_->FindControl("text_vivo_title")->GetTextColor(), 0xFFD78C00u);
  EXPECT_TRUE(dialog_->FindControl("button_OpenVip")->IsVisible());
}

TEST_F(DownSettingDialogTest, OneSongAsksForItsResourcesAndWaitsForThem) {
  AddSong("晴天");
  Open();
  EXPECT_EQ(host_.download().Count("RequestSongRes"), 1);
  EXPECT_TRUE(PresentOptions().empty());
  EXPECT_EQ(PaintSongArea(), (std::vector<std::string>{"正在加载歌曲信息..."}));

  // Resources of another song change nothing.
  CSongInfoBase* other = host_.download().NewSong("稻香", "", "music_99");
  // The rid music_99 is not in the request, so this delivery must not create options.
  DeliverResources(other, {0, 1});
  EXPECT_TRUE(PresentOptions().empty());

  DeliverResources(songs_[0], {1, 2}, /*video=*/true);
  EXPECT_EQ(PresentOptions(),
            (std::vector<std::string>{"DownMP3128Song", "DownMP3320Song", "DownMKVSong"}));
  EXPECT_EQ(DownSettingDialogTestApi(*dialog_).format_count(), 3);
  COptionUI* first = Option("DownMP3320Song");
  EXPECT_EQ(first->GetGroup(), "songinfo");
  EXPECT_EQ(first->GetNormalImage(), "Download_Radio_1.png");
  // Three formats: the first option at 107, then one every 35 pixels, audio before video.
  const RECT area = dialog_->FindControl("layout_songinfo")->GetPos();
  // Places are measured from the top of the song area. They run 320K, 128K, video: 107, then 107 +
  // 35 = 142, then 142 + 35 = 177.
  EXPECT_EQ(first->GetPos().top - area.top, 107);
  EXPECT_EQ(Option("DownMP3128Song")->GetPos().top - area.top, 142);
  EXPECT_EQ(Option("DownMKVSong")->GetPos().top - area.top, 177);
}

// The level moves down from the stored one to the first that the song offers: 3 with only 0 and 1
// on offer gives 1. When nothing is offered at or below it, the search goes upward, so 0 with 1
// and 2 on offer gives 1, and 0 with only a video gives 4.
TEST_F(DownSettingDialogTest, StoredLevelWalksDownToWhatTheSongOffers) {
  struct Case {
    const char* what;
    int stored;
    std::vector<int> levels;
    bool video;
    const char* selected;
    int level;
  } cases[] = {
      {"lossless asked, only 128K and WMA", 3, {0, 1}, false, "DownMP3128Song", 1},
      {"no WMA keeps 320K", 2, {1, 2, 3}, false, "DownMP3320Song", 2},
      {"MV asked, audio only", 4, {0, 3}, false, "DownAPESong", 3},
      {"WMA asked, video only", 0, {}, true, "DownMKVSong", 4},
      {"WMA asked, 128K and up", 0, {1, 2}, false, "DownMP3128Song", 1},
  };
  for (const Case& c : cases) {
    songs_.clear();
    AddSong("晴天");
    // With this flag set, a stored level 2 is taken as the user's own choice. Without it the
    // second case would be lowered to 1, as the next test shows.
    host::SetConfigBool("downloadsetting", "userdefinemq", true);
    host::SetConfigInt("downloadsetting", "downsongtype", c.stored);
    Open();
    DeliverResources(songs_[0], c.levels, c.video);
    EXPECT_EQ(SelectedOption(), c.selected) << c.what;
    EXPECT_EQ(dialog_->m_nDownSongType, c.level) << c.what;
  }
}

// The first Open turns the stored 2 into 1, writes it back and sets the flag. The flag then
// protects a 2 stored later. Two songs are used because their options exist without waiting for
// resources.
TEST_F(DownSettingDialogTest, StoredSuperQualityIsLoweredOnce) {
  AddSong("晴天");
  AddSong("稻香");
  host::SetConfigInt("downloadsetting", "downsongtype", 2);
  Open();
  EXPECT_EQ(SelectedOption(), "DownMp3128First");
  EXPECT_EQ(host::ConfigInt("downloadsetting", "downsongtype", -1), 1);
  EXPECT_TRUE(host::ConfigBool("downloadsetting", "userdefinemq", false));

  host::SetConfigInt("downloadsetting", "downsongtype", 2);
  Open();
  EXPECT_EQ(SelectedOption(), "DownMp3320First") << "the user chose 320K since";
  EXPECT_EQ(PresentOptions(), (std::vector<std::string>(std::begin(kPriorityOptions),
                                                        std::end(kPriorityOptions))));
}

TEST_F(DownSettingDialogTest, ACorruptStoredLevelFallsBackToHighQuality) {
  AddSong("晴天");
  AddSong("稻香");
  // 9 lies outside the levels 0 to 4, so the dialog uses 1.
  host::SetConfigInt("downloadsetting", "downsongtype", 9);
  Open();
  EXPECT_EQ(dialog_->m_nDownSongType, 1);
  EXPECT_EQ(SelectedOption(), "DownMp3128First");
}

TEST_F(DownSettingDialogTest, ChoosingAnOptionChangesTheLevel) {
  AddSong("晴天");
  AddSong("稻香");
  Open();
  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "DownAPEFirst"));
  EXPECT_EQ(dialog_->m_nDownSongType, 3);
  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "DownMKVFirst"));
  EXPECT_EQ(dialog_->m_nDownSongType, 4);
  // The check box sends its click to the same dialog as the options do, so the level handling has
  // to tell them apart by control.
  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "checkbox_notip"));
  EXPECT_EQ(dialog_->m_nDownSongType, 4) << "the check box is no format";
}

// A cloud song with an AAC resource gets that single option, although levels 0 to 2 are delivered
// as well. A rate of 0 is shown as 48K; any other rate, such as 96, is shown as it is.
TEST_F(DownSettingDialogTest, CloudSongWithAacOffersOnlyAac) {
  struct Case {
    int kbps;
    const char* line;
  } cases[] = {
      {0, "流畅音质  2.00 MB/48K"},
      {96, "流畅音质  2.00 MB/96K"},
  };
  for (const Case& c : cases) {
    songs_.clear();
    CSongInfoBase* song = AddSong("晴天");
    song->SetCloudSong(true);
    CNetResource aac(c.kbps, 2 * 1048576);
    song->SetAAC(&aac);
    Open();
    DeliverResources(song, {0, 1, 2});
    EXPECT_EQ(PresentOptions(), (std::vector<std::string>{"DownAACSong"})) << c.kbps;
    EXPECT_EQ(SelectedOption(), "DownAACSong") << c.kbps;
    EXPECT_EQ(DownSettingDialogTestApi(*dialog_).format_count(), 1) << c.kbps;
    EXPECT_EQ(PaintSongArea(), (std::vector<std::string>{"歌曲资源:", c.line})) << c.kbps;
    // Drops the dialog before the local resource goes out of scope at the end of this pass.
    dialog_.reset();
  }
}

TEST_F(DownSettingDialogTest, SongAreaListsLevelsBestFirstThenTheVideo) {
  AddSong("晴天");
  Open();
  // A bitrate of 0 makes the text fall back to the usual rate of the level: 320K for level 2, 128K
  // for level 1 and no rate at all for WMA. Sizes keep three digits, hence 3.00 MB but 50.0 MB.
  DeliverResources(songs_[0], {0, 1, 2, 3}, /*video=*/true, /*bitrate=*/0);
  EXPECT_EQ(PaintSongArea(),
            (std::vector<std::string>{"歌曲资源:", "无损音质", "3.00 MB/无损/APE", "超品音质",
                                      "3.00 MB/320K/MP3", "高品音质", "3.00 MB/128K/MP3",
                                      "流畅音质", "3.00 MB/WMA", "MV资源:", "高清画质",
                                      "50.0 MB/MKV"}));
  RecordingCanvas canvas;
  CControlUI* area = dialog_->FindControl("layout_songinfo");
  dialog_->RenderControl(canvas, area, area->GetPos());
  ASSERT_EQ(canvas.Images("vip_logo.png").size(), 1u);
  EXPECT_EQ(canvas.Images("download_vivo.png").size(), 1u) << "beside the first line only";

  // A press on the VIP logo asks for the VIP guide.
  MessageProbe& vip = host_.Probe("modvipobserver");
  // The logo is painted, not a control of its own, so its place is taken from the recorded image.
  // Two pixels in from the corner is inside it.
  const RECT logo = canvas.Images("vip_logo.png")[0]->rect;
  dialog_->GetPaintManager().DispatchEvent(UIEVENT_BUTTONDOWN, POINT{logo.left + 2, logo.top + 2});
  dialog_->GetPaintManager().DispatchEvent(UIEVENT_BUTTONUP, POINT{logo.left + 2, logo.top + 2});
  host_.RunUntilIdle();
  ASSERT_EQ(vip.WithId(vip_events::VipNotice8.id).size(), 1u);
  ASSERT_NE(vip.WithId(vip_events::VipNotice8.id)[0].args[0].As<VipNoticeCode>(), nullptr);
  EXPECT_EQ(*vip.WithId(vip_events::VipNotice8.id)[0].args[0].As<VipNoticeCode>(), kVipNoticeGuide);
}

TEST_F(DownSettingDialogTest, BitrateOfTheResourceShowsInTheSizeText) {
  AddSong("晴天");
  Open();
  // The rate of the resource wins over the usual one: 256K is shown although level 2 normally
  // reads 320K.
  DeliverResources(songs_[0], {2}, false, /*bitrate=*/256);
  const std::vector<std::string> texts = PaintSongArea();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "3.00 MB/256K/MP3"), texts.end());
}

TEST_F(DownSettingDialogTest, SeveralSongsDrawTheirPriorityLabels) {
  AddSong("晴天");
  AddSong("稻香");
  Open();
  EXPECT_EQ(PaintSongArea(), (std::vector<std::string>{"优先下载APE格式", "优先下载MP3(320K)",
                                                       "优先下载MP3(128K)", "优先下载WMA格式",
                                                       "下载MKV格式"}));
}

TEST_F(DownSettingDialogTest, DownloadToComputerHandsOverWhatIsMissing) {
  ScriptedDownloadData& download = host_.download();
  AddSong("晴天");
  CSongInfoBase* done = AddSong("稻香");
  CSongInfoBase* queued = AddSong("七里香");
  AddSong("夜曲");
  // Present at level 1, the level this download uses; the same goes for the queued song below.
  // That leaves the first and fourth songs to hand over.
  download.SetDownloaded(done->GetRid(), 1, download.AddTask(kListDownloaded, "稻香"));
  download.SetQueued(queued->GetRid(), 1, 0);
  host::SetConfigBool("downloadsetting", "isdowncover", false);
  MessageProbe& phone = host_.Probe("modandroidmgrobserver");
  Open("精选");
  // Replaces the request served by Open with one that also names a list and rows in it, which is
  // what raises the flag checked below.
  DownloadRequest request = DownloadRequest::CopyOf(songs_, "精选", false);
  request.SetListRequest(kListDownloaded, {0, 1});
  dialog_->Serve(std::move(request), nullptr);
  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "button_startdownload_pc"));
  host_.RunUntilIdle();
  EXPECT_FALSE(IsOpen());
  ASSERT_NE(download.Last("AddDownloadTasks"), nullptr);
  EXPECT_EQ(download.Last("AddDownloadTasks")->args[1], "1,4") << "positions in the request";
  EXPECT_EQ(download.Last("AddDownloadTasks")->args[2], "精选");
  EXPECT_EQ(download.Last("AddDownloadTasks")->args[3], "1") << "the list request flag";
  // The queued song is not added again; its task, 0, is started instead.
  EXPECT_EQ(download.Last("StartTasks")->Text(), std::string("StartTasks(0,") + kListDownloading + ")");
  EXPECT_EQ(download.Last("SetSavePath")->args[0], host_.temp_dir());
  // Read with a default of true, so false proves that the cover setting was really written.
  EXPECT_FALSE(host::ConfigBool("Lyric", "SaveCover", true));
  EXPECT_EQ(host::ConfigString("Setting", "songpath"), host_.temp_dir());
  EXPECT_EQ(host::ConfigInt("downloadsetting", "downsongtype", -1), 1);
  ASSERT_EQ(phone.WithId(phone_events::PhoneNotice24.id).size(), 1u);
  EXPECT_EQ(phone.WithId(phone_events::PhoneNotice24.id)[0].Text(0), "false");
  EXPECT_FALSE(host_.charge().Called("ReportCharge")) << "this dialog sends no charge report";
}

// One song is finished and the other is queued, and both count as present. With nothing left to
// add, the user gets a message and the dialog stays open for another choice.
TEST_F(DownSettingDialogTest, SeveralSongsAllPresentAreReportedAndNothingIsAdded) {
  ScriptedDownloadData& download = host_.download();
  CSongInfoBase* a = AddSong("晴天");
  CSongInfoBase* b = AddSong("稻香");
  download.SetDownloaded(a->GetRid(), 1, download.AddTask(kListDownloaded, "晴天"));
  download.SetQueued(b->GetRid(), 1, 0);
  Open();
  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "button_startdownload_pc"));
  host_.RunUntilIdle();
  EXPECT_TRUE(IsOpen());
  ASSERT_NE(host_.os().last_box(), nullptr);
  EXPECT_EQ(host_.os().last_box()->text, "您选择的歌曲已下载完成，去下载频道看看。");
  EXPECT_FALSE(download.Called("AddDownloadTasks"));
}

TEST_F(DownSettingDialogTest, AFolderProblemOrARefusedRightKeepsTheDialog) {
  AddSong("晴天");
  AddSong("稻香");
  Open();
  auto* edit = dialog_->Find<CEditUI>("edit_path");
  // An empty folder is refused before anything is handed over, and the focus moves to the edit.
  edit->TypeText("");
  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "button_startdownload_pc"));
  host_.RunUntilIdle();
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(host_.os().last_box()->text, "请选择歌曲保存目录。");
  EXPECT_TRUE(edit->IsFocused()) << "the user fixes the folder next";

  edit->TypeText(host_.temp_dir());
  // Index 2 is the format that kFormatOfLevel gives for level 1. The folder is valid again by now,
  // so only the right can stop this attempt.
  host_.vip().format_rights[2] = 1;
  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "button_startdownload_pc"));
  host_.RunUntilIdle();
  EXPECT_TRUE(IsOpen());
  EXPECT_FALSE(host_.download().Called("AddDownloadTasks"));
}

TEST_F(DownSettingDialogTest, DownloadToPhoneSendsEverySongAtHighQuality) {
  AddSong("晴天");
  AddSong("稻香");
  MessageProbe& phone = host_.Probe("modandroidmgrobserver");
  // The stored level is 3, but the phone gets level 1. The setting must still be 3 afterwards,
  // because a phone download does not change the user's choice.
  host::SetConfigInt("downloadsetting", "downsongtype", 3);
  Open("精选");
  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "button_startdownload_phone"));
  host_.RunUntilIdle();
  EXPECT_FALSE(IsOpen());
  ASSERT_NE(host_.download().Last("DownloadToPhone"), nullptr);
  EXPECT_EQ(host_.download().Last("DownloadToPhone")->args[1], "1");
  EXPECT_EQ(host_.pack().Last("SetPackSource")->Text(), "SetPackSource(精选,1)");
  EXPECT_TRUE(host::ConfigBool("downloadsetting", "Download2Phone", false));
  EXPECT_EQ(host::ConfigInt("downloadsetting", "downsongtype", -1), 3);
  ASSERT_EQ(phone.WithId(phone_events::PhoneNotice24.id).size(), 1u);
  // The same notice follows a download to the computer with "false", so its first argument tells
  // the two targets apart.
  EXPECT_EQ(phone.WithId(phone_events::PhoneNotice24.id)[0].Text(0), "true");
}

// The setting that remembers the phone as target is written only when the phone accepted
// something.
TEST_F(DownSettingDialogTest, PhoneThatTakesNothingLeavesTheFlagAlone) {
  AddSong("晴天");
  host_.download().SetDownloadToPhoneResult(false);
  Open();
  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "button_startdownload_phone"));
  EXPECT_FALSE(host::ConfigBool("downloadsetting", "Download2Phone", false));
}

TEST_F(DownSettingDialogTest, PhoneButtonShowsWhetherAPhoneCanTakeSongs) {
  AddSong("晴天");
  Open();
  auto* button = dialog_->Find<CButtonUI>("button_startdownload_phone");
  EXPECT_EQ(button->GetIcon(), "icon_download_phone_disable.png");
  // The fake phone is changed before the event is raised, so a handler that asks the phone for its
  // state gets the new one.
  host_.phone().state = 1;
  host_.phone().device_flag = 1;
  host_.phone_events().PhoneStatusChanged(1);
  EXPECT_EQ(button->GetIcon(), "icon_download_phone.png");
  host_.phone().state = 4;
  host_.phone_events().PhoneStatusChanged(4);
  EXPECT_EQ(button->GetIcon(), "icon_download_phone_disable.png");
  EXPECT_TRUE(host_.phone().Called("RefreshPhoneState"));
}

TEST_F(DownSettingDialogTest, BrowsedFolderIsShownShortButKeptWhole) {
  AddSong("晴天");
  Open();
  const std::string root = host_.temp_dir();
  const std::string long_path = root + std::string(60, 'a') + "/Old/";
  // Short enough to be shown unchanged. The long folder is cut to its first three characters, an
  // ellipsis and the last folder name, without the closing slash. The whole path is kept apart
  // from the shown text, since it is the one to save to.
  const std::string short_path = "/m/Pop/";
  struct Case {
    std::string picked;
    std::string shown;
  } cases[] = {
      {short_path, short_path},
      {long_path, long_path.substr(0, 3) + ".../Old"},
  };
  for (const Case& c : cases) {
    host_.os().PickFolderNext(c.picked);
    ASSERT_TRUE(TestHost::ClickIn(*dialog_, "button_browserdir"));
    EXPECT_EQ(Text("edit_path"), c.shown);
    EXPECT_EQ(DownSettingDialogTestApi(*dialog_).save_path(), c.picked);
  }
  EXPECT_EQ(host_.os().folder_titles().back(), "选择歌曲存放文件夹");
}

TEST_F(DownSettingDialogTest, TheCacheFolderIsRefusedWhateverTheCase) {
  AddSong("晴天");
  host::SetConfigString("Setting", "temppath", "/Data/Cache/");
  Open();
  const std::string before = DownSettingDialogTestApi(*dialog_).save_path();
  // A folder below the cache folder and in different case: both the subfolder and the spelling
  // have to be recognised. After the refusal the earlier folder stays in force.
  host_.os().PickFolderNext("/data/cache/songs/");
  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "button_browserdir"));
  EXPECT_EQ(host_.os().last_box()->text,
            "下载歌曲保存目录不能是资源缓存目录及子目录，换个目录试试。");
  EXPECT_EQ(DownSettingDialogTestApi(*dialog_).save_path(), before);
}

TEST_F(DownSettingDialogTest, PathListOpensBelowTheEditAndItsLastRowClearsTheHistory) {
  AddSong("晴天");
  // The last entry is not a folder but the command that clears the history; the first entry is the
  // newest folder.
  host_.download().SetSavePathHistory({"/music/a/", "/music/b/", "清除历史记录"});
  Open();
  EXPECT_EQ(DownSettingDialogTestApi(*dialog_).save_path(), "/music/a/")
      << "the newest folder of the history";
  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "button_selectpath"));
  CPathListDialog* popup = DownSettingDialogTestApi(*dialog_).path_list();
  ASSERT_NE(popup, nullptr);
  RECT dialog_rect{};
  GetWindowRect(dialog_->GetHWND(), &dialog_rect);
  const RECT edit = dialog_->FindControl("edit_path")->GetPos();
  RECT popup_rect{};
  GetWindowRect(popup->GetHWND(), &popup_rect);
  // The position of a control is relative to the dialog, while the popup is placed on the screen,
  // so the corner of the dialog window is added.
  EXPECT_EQ(popup_rect.left, dialog_rect.left + edit.left);
  EXPECT_EQ(popup_rect.top, dialog_rect.top + edit.bottom);
  EXPECT_EQ(RectHeight(popup_rect), 102);

  // Rows count from 0, so with three entries row 2 is the clearing command. Rows 3 and -1 are out
  // of range and must change nothing, neither the folder nor the number of clearings.
  dialog_->OnPathListChoose(2);
  EXPECT_EQ(host_.download().Count("ClearSavePathHistory"), 1);
  EXPECT_EQ(DownSettingDialogTestApi(*dialog_).save_path(), "/music/a/")
      << "clearing chooses no folder";
  dialog_->OnPathListChoose(3);
  dialog_->OnPathListChoose(-1);
  EXPECT_EQ(host_.download().Count("ClearSavePathHistory"), 1);
  EXPECT_EQ(DownSettingDialogTestApi(*dialog_).save_path(), "/music/a/");
}

TEST_F(DownSettingDialogTest, ALongListedFolderIsShownShort) {
  AddSong("晴天");
  // One slash, 44 letters and the five characters of "/Old/" make 50, the longest text shown
  // whole. One more letter makes 51 and the path is shortened to "/bb.../Old", while the saved
  // path stays complete.
  const std::string exactly_50 = "/" + std::string(44, 'b') + "/Old/";
  const std::string exactly_51 = "/" + std::string(45, 'b') + "/Old/";
  host_.download().SetSavePathHistory({exactly_50, exactly_51, "清除历史记录"});
  Open();
  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "button_selectpath"));
  dialog_->OnPathListChoose(0);
  EXPECT_EQ(Text("edit_path"), exactly_50) << "50 characters stay whole in the list";
  dialog_->OnPathListChoose(1);
  EXPECT_EQ(Text("edit_path"), "/bb.../Old");
  EXPECT_EQ(DownSettingDialogTestApi(*dialog_).save_path(), exactly_51);
}

TEST_F(DownSettingDialogTest, PathPopupGoesAwayWhenTheUserTurnsElsewhere) {
  AddSong("晴天");
  host_.download().SetSavePathHistory({"/music/a/", "清除历史记录"});
  Open();
  // Each way of closing needs a popup that is open. An assertion that fails in here leaves only
  // the lambda, not the test.
  auto reopen = [&] {
    ASSERT_TRUE(TestHost::ClickIn(*dialog_, "button_selectpath"));
    ASSERT_NE(DownSettingDialogTestApi(*dialog_).path_list(), nullptr);
  };
  reopen();
  dialog_->SendMessage(WM_ACTIVATEAPP, 0, 0);
  EXPECT_EQ(DownSettingDialogTestApi(*dialog_).path_list(), nullptr) << "application deactivated";
  reopen();
  dialog_->SendMessage(WM_RBUTTONDOWN, 0, 0);
  EXPECT_EQ(DownSettingDialogTestApi(*dialog_).path_list(), nullptr) << "a press in the dialog";
  // Presses on the title bar and border arrive as separate messages from those inside the window,
  // so they are tried too.
  for (UINT press : {WM_LBUTTONDOWN, WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN}) {
    reopen();
    dialog_->SendMessage(press, 0, 0);
    EXPECT_EQ(DownSettingDialogTestApi(*dialog_).path_list(), nullptr) << "press " << press;
  }
  reopen();
  // Here the news comes from the main frame's event, not from a message to the dialog.
  host_.main_frame_events().MainFrameStateChanged(1);
  EXPECT_EQ(DownSettingDialogTestApi(*dialog_).path_list(), nullptr)
      << "the main frame changed state";
}

TEST_F(DownSettingDialogTest, APressOnTheVipLogoAsksForTheGuideAndClosesThePopup) {
  AddSong("晴天");
  host_.download().SetSavePathHistory({"/music/a/", "清除历史记录"});
  Open();
  DeliverResources(songs_[0], {1}, /*video=*/true);
  RecordingCanvas canvas;
  CControlUI* area = dialog_->FindControl("layout_songinfo");
  dialog_->RenderControl(canvas, area, area->GetPos());
  ASSERT_EQ(canvas.Images("vip_logo.png").size(), 1u);
  const RECT logo = canvas.Images("vip_logo.png")[0]->rect;
  MessageProbe& vip = host_.Probe("modvipobserver");
  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "button_selectpath"));
  auto press_at = [&](int x, int y) {
    // A mouse message carries y in the high 16 bits and x in the low 16 bits of its parameter.
    dialog_->SendMessage(WM_LBUTTONDOWN, 0, static_cast<LPARAM>((y << 16) | (x & 0xFFFF)));
    host_.RunUntilIdle();
  };
  // Five pixels to the left of the logo but at the same height, which shows that the horizontal
  // bound is checked.
  press_at(logo.left - 5, logo.top + 2);
  EXPECT_TRUE(vip.WithId(vip_events::VipNotice8.id).empty()) << "beside the logo";
  press_at(logo.left + 2, logo.top + 2);
  ASSERT_EQ(vip.WithId(vip_events::VipNotice8.id).size(), 1u);
  EXPECT_EQ(*vip.WithId(vip_events::VipNotice8.id)[0].args[0].As<VipNoticeCode>(), kVipNoticeGuide);
  EXPECT_EQ(vip.WithId(vip_events::VipNotice8.id)[0].Text(1), "0");
  EXPECT_EQ(DownSettingDialogTestApi(*dialog_).path_list(), nullptr);
}

TEST_F(DownSettingDialogTest, VipMoreSettingsAndCloseButtons) {
  AddSong("晴天");
  MessageProbe& vip = host_.Probe("modvipobserver");
  Open();
  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "button_OpenVip"));
  host_.RunUntilIdle();
  ASSERT_EQ(vip.WithId(vip_events::VipNotice8.id).size(), 1u);
  // The typed argument is null when the type does not match, so it is asserted before it is
  // dereferenced.
  ASSERT_NE(vip.WithId(vip_events::VipNotice8.id)[0].args[0].As<VipNoticeCode>(), nullptr);
  EXPECT_EQ(*vip.WithId(vip_events::VipNotice8.id)[0].args[0].As<VipNoticeCode>(), kVipNoticeGuide);
  ASSERT_NE(vip.WithId(vip_events::VipNotice8.id)[0].args[1].As<int>(), nullptr);
  EXPECT_EQ(*vip.WithId(vip_events::VipNotice8.id)[0].args[1].As<int>(), 0);

  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "label_moresetting"));
  // More settings opens a page of the main frame and leaves the dialog as it is; only the close
  // button below ends it, without a download.
  EXPECT_EQ(host_.main_frame().calls().back(), "ShowSettingsPage(4,-1,-1)");
  EXPECT_TRUE(IsOpen());

  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "button_Close"));
  host_.RunUntilIdle();
  EXPECT_FALSE(IsOpen());
  EXPECT_FALSE(host_.download().Called("AddDownloadTasks"));
}

TEST_F(DownSettingDialogTest, FirstTimeBalloonShowsOnceWithTheFormat) {
  AddSong("晴天");
  CBallonWnd* balloon = CBallonWnd::GetBallon();
  Open();
  // With one song the title names the format, here 128K for level 1. The click also stores
  // NotipChooseSong, which keeps the balloon from showing again at the second click.
  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "checkbox_notip"));
  EXPECT_TRUE(balloon->IsShown());
  EXPECT_EQ(balloon->GetBody(), "如需更改可到下载设置中重新设置");
  EXPECT_EQ(balloon->GetTitle(), "以后将优先为您下载MP3 128K格式");
  EXPECT_EQ(balloon->GetDuration(), 3000);
  RECT dialog_rect{};
  GetWindowRect(dialog_->GetHWND(), &dialog_rect);
  const RECT check = dialog_->FindControl("checkbox_notip")->GetPos();
  // The anchor is a screen point: the corner of the dialog plus that of the check box, moved 25 to
  // the right and 12 down.
  EXPECT_EQ(balloon->GetAnchor(),
            (POINT{dialog_rect.left + check.left + 25, dialog_rect.top + check.top + 12}));
  EXPECT_TRUE(host::ConfigBool("ModDownloadConf", "NotipChooseSong", false));
  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "checkbox_notip"));
  EXPECT_EQ(BallonWndTestApi(balloon).GetShowCount(), 1);

  // Clearing the setting allows the balloon once more. With two songs it uses the general wording,
  // and its title is a single space.
  host::SetConfigBool("ModDownloadConf", "NotipChooseSong", false);
  AddSong("稻香");
  Open();
  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "checkbox_notip"));
  EXPECT_EQ(balloon->GetBody(), "以后可到下载设置中重新设置");
  EXPECT_EQ(balloon->GetTitle(), " ");
}

// The stored counter chooses the tip. The first download switches to the download page, the second
// shows how many songs were added, and the third says nothing.
TEST_F(DownSettingDialogTest, StartTipsLeadToTheDownloadPageThenCountDown) {
  CBallonWnd* balloon = CBallonWnd::GetBallon();
  // Starts on another channel, so the switch to the download page shows up as a recorded call.
  host_.main_frame().SetCurChannel(1);
  MessageProbe& pages = host_.Probe("moddownloadobserver");
  struct Case {
    int mode;
    bool suppressed;
    const char* title;
    const char* body;
  } cases[] = {
      {0, false, "下载任务已开始", "请到下载页面查看。"},
      {0, false, "歌曲已经开始下载", "有2首歌加入到下载列表中.\r\n点击“下载”可以查看..."},
      {0, false, "", ""},
  };
  AddSong("晴天");
  AddSong("稻香");
  int run = 0;
  for (const Case& c : cases) {
    // Clears the texts of the run before; otherwise the third run, which shows nothing, would
    // still see the second tip.
    BallonWndTestApi(balloon).Reset();
    Open();
    ASSERT_TRUE(TestHost::ClickIn(*dialog_, "button_startdownload_pc"));
    host_.RunUntilIdle();
    EXPECT_EQ(balloon->IsShown(), std::string(c.title) != "") << "run " << run;
    EXPECT_EQ(balloon->GetTitle(), c.title) << "run " << run;
    EXPECT_EQ(balloon->GetBody(), c.body) << "run " << run;
    // The counter goes up by one with each download, to 1, 2 and 3. The increment stands in the
    // last check so that the messages above still name the current run.
    EXPECT_EQ(host::ConfigInt("uilocalmusic", "FirstShowLocalMusic", -1), ++run);
  }
  // Only the first download switched to the download page.
  const auto& calls = host_.main_frame().calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowChannel(6,)"), 1);
  EXPECT_EQ(host_.RightPage(), "downloadingpanel");
  EXPECT_EQ(pages.TextsOf(download_events::PageRefresh.id),
            (std::vector<std::string>{"downloadingpanel"}));
  EXPECT_EQ(host_.download().Count("ShowSongList"), 1);
  // Once the tips are used up this is stored as false; the default of true rules out a missing
  // value.
  EXPECT_FALSE(host::ConfigBool("App", "ShowDownNotice", true));
}

TEST_F(DownSettingDialogTest, StartTipsStayQuietInCompactModes) {
  AddSong("晴天");
  AddSong("稻香");
  for (int mode : {IMainFrame::kWindowMini, IMainFrame::kWindowFullScreen}) {
    // Both settings are put back for each mode, because the pass before it has already counted a
    // download.
    host::SetConfigBool("App", "ShowDownNotice", true);
    host::SetConfigInt("uilocalmusic", "FirstShowLocalMusic", 0);
    host_.main_frame().SetWindowMode(mode);
    // Cleared after the mode is set and before the download, so that any call left in the list
    // comes from the download itself.
    host_.main_frame().ClearCalls();
    BallonWndTestApi(CBallonWnd::GetBallon()).Reset();
    Open();
    ASSERT_TRUE(TestHost::ClickIn(*dialog_, "button_startdownload_pc"));
    host_.RunUntilIdle();
    EXPECT_FALSE(CBallonWnd::GetBallon()->IsShown()) << mode;
    EXPECT_TRUE(host_.main_frame().calls().empty()) << mode;
    // Only the visible tips are dropped: the page is still selected and the download is still
    // counted.
    EXPECT_EQ(host_.RightPage(), "downloadingpanel") << mode;
    EXPECT_EQ(host::ConfigInt("uilocalmusic", "FirstShowLocalMusic", -1), 1) << mode;
  }
  host::SetConfigInt("uilocalmusic", "FirstShowLocalMusic", 0);
  host_.main_frame().SetWindowMode(IMainFrame::kWindowNormal);
  // The window mode is normal again, so the suppressed balloon is the only thing left to keep it
  // hidden.
  host_.main_frame().SetBalloonSuppressed(true);
  BallonWndTestApi(CBallonWnd::GetBallon()).Reset();
  Open();
  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "button_startdownload_pc"));
  EXPECT_FALSE(CBallonWnd::GetBallon()->IsShown());
}

TEST_F(DownSettingDialogTest, TickedNoTipBoxSkipsTheQuestionNextTime) {
  AddSong("晴天");
  Open();
  dialog_->Find<CCheckBoxUI>("checkbox_notip")->SetCheck(true);
  ASSERT_TRUE(TestHost::ClickIn(*dialog_, "button_startdownload_pc"));
  // The setting reads the other way round from its name: false means do not ask. The default of
  // true makes sure that the ticked box was written.
  EXPECT_FALSE(host::ConfigBool("Setting", "NoTipDownSongEver", true));
}

// An address is opened only if it starts with a web scheme in either case, has something after the
// scheme and contains no blank. Everything else opens nothing.
TEST_F(DownSettingDialogTest, ViewLimitOpensOnlyWebAddresses) {
  AddSong("晴天");
  Open();
  struct Case {
    const char* stored;  // null: nothing stored
    const char* opened;  // null: nothing opened
  } cases[] = {
      {nullptr, "https://vip.jx.example/vip2013/st/PayInfo2013"},
      {"http://pay.example/vip2013/st/PayInfo2013", "http://pay.example/vip2013/st/PayInfo2013"},
      {"HTTPS://pay.example/p", "HTTPS://pay.example/p"},
      {"file:///etc/passwd", nullptr},
      {"calc.exe", nullptr},
      {"http://x.example/a b", nullptr},
      {"https://", nullptr},
  };
  for (const Case& c : cases) {
    if (c.stored) host::SetConfigString("VPWWndConf", "MVHistory", c.stored);
    // The list of opened addresses grows over all cases, so each case compares with the count just
    // before its click.
    const std::size_t before = host_.os().opened_urls().size();
    ASSERT_TRUE(TestHost::ClickIn(*dialog_, "button_viewlimit"));
    if (c.opened) {
      ASSERT_EQ(host_.os().opened_urls().size(), before + 1) << c.opened;
      EXPECT_EQ(host_.os().opened_urls().back(), c.opened);
    } else {
      EXPECT_EQ(host_.os().opened_urls().size(), before) << c.stored;
    }
  }
  EXPECT_FALSE(host_.LogsOf("UIDownload.txt").empty());
}

TEST_F(DownSettingDialogTest, ObserversFollowFolderNetworkAndCloseCleanly) {
  AddSong("晴天");
  Open();
  host::SetConfigString("Setting", "songpath", "/music/new/");
  // One event must update three places: the edit, the path kept by the dialog and the one in the
  // download module.
  host_.config_events().ConfigChanged("Setting", "songpath");
  EXPECT_EQ(Text("edit_path"), "/music/new/");
  EXPECT_EQ(DownSettingDialogTestApi(*dialog_).save_path(), "/music/new/");
  EXPECT_EQ(host_.download().Last("SetSavePath")->args[0], "/music/new/");

  // Open has already asked for the resources once, so the record is emptied to count only the
  // request that follows the network check. A failed check adds none.
  host_.download().ClearCalls();
  host_.ClearRecords();
  host_.net_check_events().NetCheckResult(true);
  EXPECT_EQ(host_.download().Count("RequestSongRes"), 1);
  ASSERT_EQ(host_.LogsOf("UIDownload.txt").size(), 1u);
  EXPECT_EQ(host_.LogsOf("UIDownload.txt")[0].tag, "CDownSettingDialog::NetConnect_State");
  host_.net_check_events().NetCheckResult(false);
  EXPECT_EQ(host_.download().Count("RequestSongRes"), 1);

  // Escape closes the dialog through a posted message, so it is gone only after the loop has run.
  // The events raised afterwards must then reach nobody.
  dialog_->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  host_.RunUntilIdle();
  EXPECT_FALSE(IsOpen());
  host_.download().ClearCalls();
  host_.config_events().ConfigChanged("Setting", "songpath");
  host_.net_check_events().NetCheckResult(true);
  EXPECT_TRUE(host_.download().calls().empty()) << "a closed dialog hears nothing";
}

TEST_F(DownSettingDialogTest, RecommendationStripGrowsTheWindowAndLoadsItsPage) {
  AddSong("晴天");
  // Both settings are made before Open, because the dialog works out its height and loads the page
  // while it is being created.
  host::SetConfigBool("ModDownloadConf", "AppRecommend", true);
  host::SetConfigString("netsong", "htmlpath", "/pages/netsong");
  MessageProbe& netsong = host_.Probe("modnetsong_5");
  Open();
  RECT rect{};
  GetWindowRect(dialog_->GetHWND(), &rect);
  // The strip adds 81 to the normal height of 380. With the web page inside it, the window is not
  // layered, unlike the plain dialog in the next test.
  EXPECT_EQ(RectHeight(rect), 380 + 81);
  EXPECT_FALSE(dialog_->GetPaintManager().IsLayered());
  ScriptedHtmlView* view = host_.html().ViewOf(dialog_.get());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->last_url(), "/pages/netsong\\downloadAD.html");
  EXPECT_EQ(view->rect(), dialog_->FindControl("JxAppCommend")->GetPos());

  // This page call is handled by the dialog itself, which places and shows the view. A call such
  // as OpenApp is passed on unchanged to the observers instead.
  view->Call("ShowWindow");
  EXPECT_TRUE(view->Called("SetPos"));
  EXPECT_TRUE(view->shown());
  view->Call("OpenApp?id=3");
  host_.RunUntilIdle();
  EXPECT_EQ(netsong.TextsOf(net_song_events::PageCall.id),
            (std::vector<std::string>{"OpenApp?id=3"}));

  dialog_->SendMessage(WM_CLOSE, 0, 0);
  // The view is given back while the window closes, not only when the dialog object is destroyed.
  EXPECT_TRUE(view->released());
}

// The counterpart of the test above: the strip control exists but is hidden, and no page view is
// created at all.
TEST_F(DownSettingDialogTest, WithoutTheStripTheWindowIsLayeredAndHasNoPage) {
  AddSong("晴天");
  Open();
  RECT rect{};
  GetWindowRect(dialog_->GetHWND(), &rect);
  EXPECT_EQ(RectHeight(rect), 380);
  EXPECT_TRUE(dialog_->GetPaintManager().IsLayered());
  EXPECT_FALSE(dialog_->FindControl("JxAppCommend")->IsVisible());
  EXPECT_TRUE(host_.html().views().empty());
}

// Through the channel: the charge mode is off, so the native dialog answers.
class DownSettingDialogChannelTest : public DownSettingDialogTest {
 protected:
  DownSettingDialogChannelTest() {
    // Set before the channel is loaded and before any request, so that the channel chooses the
    // native dialog.
    host_.charge().charge_enabled = false;
    channel_ = static_cast<CDownloadChannel*>(host_.LoadChannel());
  }

  // Runs the dialog modally if one is needed, so it returns only after that dialog has closed.
  // Actions for an open dialog have to be registered before this call.
  void RequestDownload() {
    host_.download_events().DownloadSongs(songs_, kNoReveal, std::string());
  }

  CDownloadChannel* channel_ = nullptr;
};

TEST_F(DownSettingDialogChannelTest, TurnedOffQuestionDownloadsAtOnceForLowLevels) {
  AddSong("晴天");
  // False means that the user no longer wants to be asked. Together with level 1 this starts the
  // download during set-up, before any modal loop is needed.
  host::SetConfigBool("Setting", "NoTipDownSongEver", false);
  host::SetConfigInt("downloadsetting", "downsongtype", 1);
  RequestDownload();
  EXPECT_EQ(host_.download().Count("AddDownloadTasks"), 1) << "no dialog waited for the user";
  EXPECT_EQ(channel_->m_hSettingDlgWnd, nullptr);
  EXPECT_EQ(host_.pending_modal_actions(), 0);
}

// The dialog closes itself while it is still being set up, even though nothing gets downloaded. It
// must leave no modal loop running, no window handle in the channel and no observer behind.
TEST_F(DownSettingDialogChannelTest, TurnedOffQuestionClosesDuringSetUpEvenWhenTheDownloadStops) {
  AddSong("晴天");
  host::SetConfigBool("Setting", "NoTipDownSongEver", false);
  host::SetConfigInt("downloadsetting", "downsongtype", 1);
  struct Case {
    const char* what;
    bool right;
    bool folder_exists;
  };
  for (const Case& c : {Case{"right refused", false, true}, Case{"folder declined", true, false}}) {
    SCOPED_TRACE(c.what);
    host_.user().download_right = c.right;
    // The missing folder leads to a question, which the answer prepared below declines. In the
    // other case the folder exists and the right is what stops the download.
    const std::string folder = host_.temp_dir() + (c.folder_exists ? "" : "missing/");
    host_.download().SetSavePathValue(folder);
    host_.os().AnswerNextBox(1);
    RequestDownload();
    EXPECT_EQ(host_.pending_modal_actions(), 0);
    EXPECT_FALSE(host_.download().Called("AddDownloadTasks"));
    EXPECT_EQ(channel_->m_hSettingDlgWnd, nullptr);
    EXPECT_EQ(host_.loop().modal_depth(), 0);
    // The dialog object outlives its window: the channel still holds it, but its handle is null.
    ASSERT_NE(DownloadChannelTestApi(*channel_).setting_dialog(), nullptr);
    EXPECT_EQ(DownloadChannelTestApi(*channel_).setting_dialog()->GetHWND(), nullptr)
        << "closed itself";
    EXPECT_EQ(host_.messages().ObserverCount("modsyslist_4"), 0);
  }
}

// Level 3 is shown to the user even with the question turned off.
TEST_F(DownSettingDialogChannelTest, LosslessLevelStillAsks) {
  AddSong("晴天");
  host::SetConfigBool("Setting", "NoTipDownSongEver", false);
  host::SetConfigInt("downloadsetting", "downsongtype", 3);
  bool shown = false;
  host_.OnModal("DownSettingDialog", [&](CWindowWnd& window) {
    shown = IsWindowVisible(window.GetHWND());
    EXPECT_EQ(channel_->m_hSettingDlgWnd, window.GetHWND());
    // The channel forwards the song's resources to the open dialog.
    CNetResourceSet set;
    set.SetRid(songs_[0]->GetRid());
    set.AddFormat(kFormatOfLevel[3], 30 * 1048576, 0);
    songs_[0]->SetNetResSet(&set);
    // Goes through the channel's event rather than a message to the window, so the option below
    // exists only if the channel passed the resources on.
    host_.download_events().SongResReady(songs_);
    auto& dialog = static_cast<CJxBaseDialog&>(window);
    EXPECT_NE(dialog.FindControl("DownAPESong"), nullptr);
    // Closing the dialog ends the modal run and lets RequestDownload return.
    TestHost::ClickIn(dialog, "button_Close");
  });
  RequestDownload();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(host_.download().Called("AddDownloadTasks"));
  EXPECT_EQ(channel_->m_hSettingDlgWnd, nullptr) << "cleared on close";
}

}  // namespace
