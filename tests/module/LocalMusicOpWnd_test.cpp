/*
 * Drives the panel that scans, recognises, refreshes and plays the local library, working from
 * outside through a scripted host. Commands go in as clicks on named controls or as queued menu,
 * folder and file choices, and come out as recorded calls on the scripted library data and as
 * config values. Progress runs the other way: a test fires library events and reads back texts,
 * tab pages, visibility and enabled flags. The recorded calls, the config and the balloon keep
 * their state between steps, so a loop that compares them clears them first. A queued choice has
 * to be set before the click that uses it up.
 */
#include "local/LocalMusicOpWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BallonWndTestApi.h"
#include "TestHost.h"
#include "datadef/SongListBase.h"
#include "os/Window.h"
#include "ui/BallonWnd.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TabLayout.h"

namespace {

class LocalMusicOpWndTest : public testing::Test {
 protected:
  LocalMusicOpWndTest() {
    host_.Find<CTabLayoutUI>("TabMainBody")->SelectItem("DownloadLayout");
    host_.Find<CTabLayoutUI>("downloadrightwnd")->SelectItem("localmusicpanel");
    page_ = std::make_unique<CLocalMusicOpWnd>();
  }

  ScriptedLocalMusicData& local() { return host_.local(); }

  CControlUI* Control(const std::string& name) { return host_.Find(name); }
  std::string Text(const std::string& name) { return Control(name)->GetText(); }
  bool Visible(const std::string& name) { return Control(name)->IsOwnVisible(); }
  bool Enabled(const std::string& name) { return Control(name)->IsEnabled(); }
  std::string InfoPage() {
    return host_.Find<CTabLayoutUI>("localinfotablayout")->GetCurSelName();
  }
  std::string LeftPage() {
    return host_.Find<CTabLayoutUI>("localleftwnd")->GetCurSelName();
  }
  // The fallback is both the starting value and the default passed to the lookup, so a key that
  // was not stored reads back as the fallback. Callers pass a number the panel is not expected to
  // store, such as -1 or 99, to tell "not written" from a real value.
  int ConfigInt(const char* section, const char* key, int fallback) {
    int value = fallback;
    host_.config().GetConfigInt(section, key, value, fallback);
    return value;
  }

  // Members are destroyed in reverse order, so the panel goes first, while the host it was built
  // against still exists. Keep host_ declared above page_.
  TestHost host_;
  std::unique_ptr<CLocalMusicOpWnd> page_;
};

TEST_F(LocalMusicOpWndTest, WorkButtonsStartHidden) {
  for (const char* name : {"startworkbutton", "pauseworkbutton", "stopworkbutton"}) {
    EXPECT_FALSE(Visible(name)) << name;
  }
}

// Each button chooses its call from the current work state: stop gives StopScan() for a running or
// paused scan and StopRecognize() for a running or paused recognition. Start only resumes paused
// work, so it does nothing while idle. An empty list marks a state in which the button must be
// ignored.
TEST_F(LocalMusicOpWndTest, StartPauseAndStopFollowTheWorkState) {
  struct Case {
    const char* button;
    int state;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"startworkbutton", kLocalScanning, {}},
      {"startworkbutton", kLocalScanPaused, {"ResumeScan()"}},
      {"startworkbutton", kLocalRecognizePaused, {"ResumeRecognize()"}},
      {"startworkbutton", kLocalIdle, {}},
      {"pauseworkbutton", kLocalScanning, {"PauseScan()"}},
      {"pauseworkbutton", kLocalRecognizing, {"PauseRecognize()"}},
      {"pauseworkbutton", kLocalScanPaused, {}},
      {"stopworkbutton", kLocalScanning, {"StopScan()"}},
      {"stopworkbutton", kLocalScanPaused, {"StopScan()"}},
      {"stopworkbutton", kLocalRecognizing, {"StopRecognize()"}},
      {"stopworkbutton", kLocalRecognizePaused, {"StopRecognize()"}},
      {"stopworkbutton", kLocalIdle, {}},
  };
  for (const Case& c : cases) {
    local().ClearCalls();
    local().SetWorkState(c.state);
    // The state is set directly here, without the start event that would bring up the working page
    // and its buttons. The page is therefore selected and the button made visible by hand before
    // the click.
    host_.Find<CTabLayoutUI>("localleftwnd")->SelectItem("localworkingwnd");
    Control(c.button)->SetVisible(true);
    host_.Click(c.button);
    EXPECT_EQ(local().Texts(), c.calls) << c.button << " in state " << c.state;
  }
}

TEST_F(LocalMusicOpWndTest, PlayButtonPlaysTheWholeCurrentList) {
  host_.Click("localplaysong");
  EXPECT_EQ(local().Texts(), std::vector<std::string>{"PlaySongs(1,)"});
}

// A paused scan counts as busy too, so none of the three buttons may open its menu until the state
// is idle again.
TEST_F(LocalMusicOpWndTest, MenusOnlyWhileIdle) {
  local().SetWorkState(kLocalScanPaused);
  for (const char* button : {"localaddsong", "localrecosong", "localrefreshsong"}) {
    host_.Click(button);
  }
  EXPECT_TRUE(host_.menus().shown().empty());

  local().SetWorkState(kLocalIdle);
  // Puts the cursor at a known point, because the menu is expected to open there and not at the
  // button.
  SetCursorPos(POINT{321, 234});
  host_.Click("localaddsong");
  ASSERT_NE(host_.menus().last(), nullptr);
  EXPECT_EQ(host_.menus().last()->point, (POINT{321, 234})) << "at the cursor";
  std::vector<std::string> texts;
  // Id and text are joined in menu order, so the comparison fixes the numbering, the wording and
  // the sequence together.
  for (const JxMenuItem& item : host_.menus().last()->menu.Items()) {
    texts.push_back(std::to_string(item.GetId()) + " " + item.GetText());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"46000 自动扫描全盘文件", "46001 添加本地歌曲文件夹",
                                             "46002 添加本地歌曲文件"}));
}

// The kind of scan is not an argument of StartScan(); it is passed through the config. Menu id
// 46000 stores 1, 46005 stores 2 and 46006 stores 3, while the folder and file commands tested
// below store 0 and 4.
TEST_F(LocalMusicOpWndTest, ScanCommandsWriteTheScanTypeFirst) {
  struct Case {
    const char* button;
    int id;
    int scan_type;
  };
  const Case cases[] = {
      {"localaddsong", 46000, 1},
      {"localrefreshsong", 46005, 2},
      {"localrefreshsong", 46006, 3},
  };
  for (const Case& c : cases) {
    // The config outlives one pass of the loop. Without this reset, a write that did not happen
    // would read back the type of the case before.
    host_.config().SetConfigInt("localmusiclib", "scantype", -1);
    local().ClearCalls();
    host_.menus().ChooseNext(c.id);
    host_.Click(c.button);
    EXPECT_EQ(local().Texts(), std::vector<std::string>{"StartScan()"}) << c.id;
    EXPECT_EQ(ConfigInt("localmusiclib", "scantype", -1), c.scan_type) << c.id;
  }
}

// The chosen folder gets a closing separator before it is handed on: D:\Music becomes D:\Music\.
// SetScanFolder has to come before StartScan, and the expected list checks that order.
TEST_F(LocalMusicOpWndTest, AddFolderScansTheChosenFolder) {
  host_.os().PickFolderNext("D:\\Music");
  host_.menus().ChooseNext(46001);
  host_.Click("localaddsong");
  EXPECT_EQ(host_.os().folder_titles(), std::vector<std::string>{"请选择您的音乐文件夹"});
  EXPECT_EQ(local().Texts(),
            (std::vector<std::string>{"SetScanFolder(D:\\Music\\)", "StartScan()"}));
  EXPECT_EQ(ConfigInt("localmusiclib", "scantype", -1), 0);

  local().ClearCalls();
  host_.os().CancelFolderNext();
  host_.menus().ChooseNext(46001);
  host_.Click("localaddsong");
  EXPECT_TRUE(local().calls().empty()) << "a cancelled choice starts nothing";
}

// Picked files are handed over directly in one AddFiles call, shown in the record with | between
// the paths. Type 4 is still stored, although no scan starts.
TEST_F(LocalMusicOpWndTest, AddFilesStartsNoScan) {
  // The file dialog takes its start folder from this setting, so it must be stored before the
  // click.
  host_.config().SetConfigString("Setting", "songpath", "D:\\Songs\\", true);
  host_.os().PickFilesNext({"D:\\a.mp3", "D:\\b.flac"});
  host_.menus().ChooseNext(46002);
  host_.Click("localaddsong");
  EXPECT_EQ(host_.os().file_start_folders(), std::vector<std::string>{"D:\\Songs\\"});
  EXPECT_EQ(local().Texts(), std::vector<std::string>{"AddFiles(D:\\a.mp3|D:\\b.flac)"});
  EXPECT_EQ(ConfigInt("localmusiclib", "scantype", -1), 4);

  local().ClearCalls();
  // The first half stored 4. Going back to -1 shows that an empty pick leaves the type alone as
  // well as making no call.
  host_.config().SetConfigInt("localmusiclib", "scantype", -1);
  host_.os().PickFilesNext({});
  host_.menus().ChooseNext(46002);
  host_.Click("localaddsong");
  EXPECT_TRUE(local().calls().empty());
  EXPECT_EQ(ConfigInt("localmusiclib", "scantype", -1), -1);
}

// Four choices lead to just two calls. 46003 works on the current list and is ignored while there
// is none; 46004 works on the root list and is ignored once that is unavailable. SetCurListDirect
// leaves no entry in the record, so the final comparison sees only what the panel did.
TEST_F(LocalMusicOpWndTest, RecognizeCommandsNeedTheirList) {
  CSongListBase* pop = local().AddGroup("Pop", kListKindDirectory, "D:\\Pop\\");
  host_.menus().ChooseNext(46003);
  host_.Click("localrecosong");
  EXPECT_FALSE(local().Called("RecognizeList")) << "no current list";
  local().SetCurListDirect(pop);
  host_.menus().ChooseNext(46003);
  host_.Click("localrecosong");
  host_.menus().ChooseNext(46004);
  host_.Click("localrecosong");
  local().SetRootAvailable(false);
  host_.menus().ChooseNext(46004);
  host_.Click("localrecosong");
  EXPECT_EQ(local().Texts(),
            (std::vector<std::string>{"RecognizeList(Pop)", "RecognizeList(本地曲库)"}));
}

TEST_F(LocalMusicOpWndTest, DirectoryBreadcrumbShortensLongPaths) {
  struct Case {
    std::string folder;
    std::string shown;
  };
  const Case cases[] = {
      {"C:\\", "C:\\(1)"},
      {"D:\\Music", "D:\\Music(1)"},
      {"D:\\Music\\Pop\\Old", "D:\\...\\Old(1)"},
      {"D:\\Music\\Pop\\Old\\", "D:\\...\\Old(1)"},
      {"/music", "/music(1)"},
  };
  for (const Case& c : cases) {
    CSongListBase* group = local().AddGroup("g", kListKindDirectory, c.folder);
    local().AddSong(group, "歌");
    local().SetCurListDirect(group);
    host_.local_music_events().ShowLocalList(group);
    EXPECT_EQ(InfoPage(), "directorydisplaylayout");
    EXPECT_EQ(Text("label_directorystatic"), "目录->");
    EXPECT_EQ(Text("button_directorypath"), c.shown) << c.folder;
    // The tooltip keeps the folder exactly as stored, closing separator included, so the full path
    // can still be read when the button text is cut.
    EXPECT_EQ(Control("button_directorypath")->GetToolTip(), "本地曲库->" + c.folder + "(1)");
  }
}

// The prefix follows the list kind, directory or artist. The root list shows a fixed "show all"
// text without a count, while a group shows its name and count, here 2 for the two songs added.
TEST_F(LocalMusicOpWndTest, BreadcrumbOfTheRootAndOfArtists) {
  local().SetCurListDirect(local().root());
  host_.local_music_events().ShowLocalList(local().root());
  EXPECT_EQ(InfoPage(), "normaltextdisplaylayout");
  EXPECT_EQ(Text("label_normaltext"), "目录->全部显示");

  local().root()->SetListKind(kListKindArtist);
  host_.local_music_events().ShowLocalList(local().root());
  EXPECT_EQ(Text("label_normaltext"), "歌手->全部显示");

  CSongListBase* jay = local().AddGroup("周杰伦", kListKindArtist);
  local().AddSong(jay, "晴天");
  local().AddSong(jay, "稻香");
  local().SetCurListDirect(jay);
  host_.local_music_events().ShowLocalList(jay);
  EXPECT_EQ(Text("label_normaltext"), "歌手->周杰伦(2)");

  local().SetWorkState(kLocalScanning);
  // This marker text stands in for a progress message. It must survive the event, since a
  // breadcrumb would otherwise overwrite the progress of running work.
  Control("label_normaltext")->SetText("扫描中");
  host_.local_music_events().ShowLocalList(jay);
  EXPECT_EQ(Text("label_normaltext"), "扫描中") << "no breadcrumb while work runs";
}

TEST_F(LocalMusicOpWndTest, DirectoryButtonOpensTheCurrentFolder) {
  CSongListBase* pop = local().AddGroup("Pop", kListKindDirectory, "D:\\Pop\\");
  CSongListBase* jay = local().AddGroup("周杰伦", kListKindArtist);
  local().SetCurListDirect(pop);
  host_.local_music_events().ShowLocalList(pop);
  ASSERT_TRUE(host_.Click("button_directorypath"));
  // The current list changes without a ShowLocalList event, so the directory breadcrumb is not
  // replaced. The click handler therefore has to check the kind of the current list itself.
  local().SetCurListDirect(jay);
  host_.Click("button_directorypath");
  EXPECT_EQ(local().Texts(), std::vector<std::string>{"OpenFolder(D:\\Pop\\)"})
      << "only a directory list has a folder";
}

// The text uses the keyword sent with the event, not the name of the list, which is "result" here.
TEST_F(LocalMusicOpWndTest, SearchResultShowsKeywordAndCount) {
  CSongListBase* result = local().AddGroup("result", kListKindOther);
  local().AddSong(result, "晴天");
  host_.local_music_events().LocalSearchResult(result, "晴");
  EXPECT_EQ(InfoPage(), "normaltextdisplaylayout");
  EXPECT_EQ(Text("label_normaltext"), "搜索结果->晴(1)");
}

TEST_F(LocalMusicOpWndTest, ScanPhasesDriveButtonsAndTexts) {
  host_.local_music_events().ScanStart();
  EXPECT_EQ(LeftPage(), "localworkingwnd");
  EXPECT_EQ(InfoPage(), "workinttextdisplaylayout");
  EXPECT_EQ(Text("label_workingtext"), "开始搜索");
  EXPECT_TRUE(Visible("pauseworkbutton"));
  EXPECT_TRUE(Visible("stopworkbutton"));
  EXPECT_FALSE(Visible("startworkbutton"));
  for (const char* name : {"localaddsong", "localrecosong", "localrefreshsong"}) {
    EXPECT_FALSE(Enabled(name)) << name;
  }

  // Scan paths are cut by the same rule as the breadcrumb, but here the tooltip carries the cut
  // text too.
  host_.local_music_events().ScanPath("D:\\Music\\Pop\\Old\\");
  EXPECT_EQ(Text("label_workingtext"), "D:\\...\\Old");
  EXPECT_EQ(Control("label_workingtext")->GetToolTip(), "D:\\...\\Old");
  EXPECT_TRUE(Visible("loading"));

  host_.local_music_events().ScanAdded(12);
  EXPECT_EQ(Text("label_addedsongcount"), "已添加12首");
  EXPECT_EQ(Control("label_addedsongcount")->GetToolTip(), "已添加12首");
  EXPECT_TRUE(Visible("label_addedsongcount"));

  // Pausing puts a prefix before the last path, and resuming shows that path bare again with no
  // new ScanPath event in between. The panel must therefore remember the path apart from the text
  // on screen.
  host_.local_music_events().ScanPause();
  EXPECT_EQ(Text("label_workingtext"), "搜索已暂停：D:\\...\\Old");
  EXPECT_FALSE(Visible("loading"));
  EXPECT_FALSE(Visible("label_addedsongcount"));
  EXPECT_TRUE(Visible("startworkbutton"));
  EXPECT_FALSE(Visible("pauseworkbutton"));

  host_.local_music_events().ScanResume();
  EXPECT_EQ(Text("label_workingtext"), "D:\\...\\Old");
  EXPECT_TRUE(Visible("loading"));
  EXPECT_TRUE(Visible("pauseworkbutton"));
  EXPECT_FALSE(Visible("startworkbutton"));

  host_.local_music_events().ScanFinish(12);
  EXPECT_EQ(LeftPage(), "localinfotablayout");
  EXPECT_EQ(InfoPage(), "normaltextdisplaylayout");
  EXPECT_EQ(Text("label_normaltext"), "搜索完毕，共添加 12 首歌曲");
  // The counter is emptied as well as hidden, so the 12 of this run is not left in the label.
  EXPECT_EQ(Text("label_addedsongcount"), "");
  for (const char* name : {"startworkbutton", "pauseworkbutton", "stopworkbutton",
                           "label_addedsongcount"}) {
    EXPECT_FALSE(Visible(name)) << name;
  }
  for (const char* name : {"localaddsong", "localrecosong", "localrefreshsong"}) {
    EXPECT_TRUE(Enabled(name)) << name;
  }
}

// The last item has to survive a pause as in a scan, but resuming recognition puts its own prefix
// before the name instead of showing it bare.
TEST_F(LocalMusicOpWndTest, RecognitionPauseKeepsTheLastItem) {
  host_.local_music_events().RecognizeStart();
  EXPECT_EQ(Text("label_workingtext"), "开始识别");
  host_.local_music_events().RecognizeSong("D:\\Music\\Pop\\晴天.mp3");
  EXPECT_EQ(Text("label_workingtext"), "D:\\...\\晴天.mp3");
  host_.local_music_events().RecognizeSong("晴天");
  EXPECT_EQ(Text("label_workingtext"), "晴天") << "a bare name is not cut apart";
  host_.local_music_events().RecognizePause();
  EXPECT_EQ(Text("label_workingtext"), "暂停已识别：晴天");
  host_.local_music_events().RecognizeResume();
  EXPECT_EQ(Text("label_workingtext"), "正在识别：晴天");
  host_.local_music_events().RecognizeCount(7);
  EXPECT_EQ(Text("label_addedsongcount"), "已识别7首");
}

// Reasons 0 and 1 both report the count of 9. Reason 2 reports the daily limit and adds a balloon.
// Reason 3 goes back to the breadcrumb of the current list, whose count is 0 because the artist
// group has no songs.
TEST_F(LocalMusicOpWndTest, RecognitionFinishTextsByReason) {
  CSongListBase* jay = local().AddGroup("周杰伦", kListKindArtist);
  local().root()->SetListKind(kListKindArtist);
  local().SetCurListDirect(jay);
  struct Case {
    int reason;
    std::string text;
    bool balloon;
  };
  const Case cases[] = {
      {0, "识别完毕，共成功识别 9 首", false},
      {1, "识别完毕，共成功识别 9 首", false},
      {2, "识别完毕，已达每天识别上限3000首", true},
      {3, "歌手->周杰伦(0)", false},
  };
  for (const Case& c : cases) {
    BallonWndTestApi(CBallonWnd::GetBallon()).Reset();
    host_.local_music_events().RecognizeStart();
    // RecognizeStart can show a balloon of its own. This second reset removes it, so that
    // IsShown() below reflects the finish event alone.
    BallonWndTestApi(CBallonWnd::GetBallon()).Reset();
    host_.local_music_events().RecognizeFinish(c.reason, 9);
    EXPECT_EQ(Text("label_normaltext"), c.text) << c.reason;
    EXPECT_EQ(LeftPage(), "localinfotablayout");
    EXPECT_FALSE(Enabled("localrefreshsong")) << "the current list is not a directory";
    EXPECT_TRUE(Enabled("localaddsong"));
    EXPECT_EQ(CBallonWnd::GetBallon()->IsShown(), c.balloon) << c.reason;
    if (c.balloon) {
      EXPECT_EQ(CBallonWnd::GetBallon()->GetBody(), "已达每天识别上限3000首");
      EXPECT_EQ(CBallonWnd::GetBallon()->GetTitle(), "识别提示");
      EXPECT_EQ(CBallonWnd::GetBallon()->GetDuration(), 10000);
    }
  }
}

TEST_F(LocalMusicOpWndTest, RecognitionBalloonAtMostOncePerRunAndFiveRunsInAll) {
  // The fixture's panel would react to the same events as the panel built in the loop and use up
  // the stored allowance as well.
  page_.reset();
  std::vector<int> stored;
  std::vector<int> shown;
  for (int run = 0; run < 6; ++run) {
    BallonWndTestApi(CBallonWnd::GetBallon()).Reset();
    // A new panel for each run starts with its once-per-run limit unused, while the stored
    // allowance carries over in the host's config. The second start event in a run must add
    // neither a balloon nor a countdown step.
    CLocalMusicOpWnd panel;
    host_.local_music_events().RecognizeStart();
    host_.local_music_events().RecognizeStart();
    shown.push_back(BallonWndTestApi(CBallonWnd::GetBallon()).GetShowCount());
    stored.push_back(ConfigInt("App", "LocalRecoStartAlertCount", 99));
  }
  // The allowance begins at five although nothing is stored yet: the first run leaves 4 and the
  // fifth leaves 0. The sixth finds 0, shows nothing and does not go below zero.
  EXPECT_EQ(stored, (std::vector<int>{4, 3, 2, 1, 0, 0}));
  EXPECT_EQ(shown, (std::vector<int>{1, 1, 1, 1, 1, 0}));
}

TEST_F(LocalMusicOpWndTest, RecognitionBalloonSitsAtTheRecogniseButton) {
  host_.local_music_events().RecognizeStart();
  const CBallonWnd* ballon = CBallonWnd::GetBallon();
  ASSERT_TRUE(ballon->IsShown());
  EXPECT_EQ(ballon->GetBody(), "该过程需要一些时间，您可以先欣赏音乐。");
  EXPECT_EQ(ballon->GetTitle(), "Jx正在为您修正歌曲信息");
  EXPECT_EQ(ballon->GetDuration(), 5000);
  EXPECT_EQ(ballon->GetArrow(), 0);
  EXPECT_EQ(ballon->GetOwner(), nullptr);
  RECT window{};
  GetWindowRect(host_.main_frame().GetMainWnd(), &window);
  const RECT& button = Control("localrecosong")->GetPos();
  // The button position is relative to the window, so the window's corner is added to get screen
  // coordinates. With the window at (100, 50) and the button at (300, 20), the anchor would be
  // (425, 82).
  EXPECT_EQ(ballon->GetAnchor(),
            (POINT{window.left + button.left + 25, window.top + button.top + 12}));
  host_.AdvanceBy(std::chrono::milliseconds(5000));
  EXPECT_FALSE(ballon->IsShown());
}

// The rescan button needs both a directory list and an idle library. A list event that arrives
// during a scan must also switch off a button that was already enabled.
TEST_F(LocalMusicOpWndTest, ListCreatedAndLibraryReadyEnableTheRescanButton) {
  CSongListBase* dir = local().AddGroup("Pop", kListKindDirectory, "D:\\Pop\\");
  CSongListBase* artist = local().AddGroup("周杰伦", kListKindArtist);
  host_.local_music_events().LocalListCreated(artist);
  EXPECT_FALSE(Enabled("localrefreshsong"));
  host_.local_music_events().LocalListCreated(dir);
  EXPECT_TRUE(Enabled("localrefreshsong"));
  local().SetWorkState(kLocalScanning);
  host_.local_music_events().LocalListCreated(dir);
  EXPECT_FALSE(Enabled("localrefreshsong"));

  host_.local_music_events().LocalMusicLoaded();
  EXPECT_FALSE(Enabled("localrefreshsong")) << "not while work runs";
  local().SetWorkState(kLocalIdle);
  host_.local_music_events().LocalMusicLoaded();
  EXPECT_TRUE(Enabled("localrefreshsong"));
}

}  // namespace
