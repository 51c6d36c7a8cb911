/*
 * Checks two windows of the local music page: one with the search box, arrangement switches and
 * copy tool, the other offering an automatic or a manual scan. Each fixture selects its tab page
 * first and then builds the window on the host's controls. Tests type, click or queue a choice,
 * then compare the recorded library calls and the stored scan type. Call records and config values
 * last for a whole test, so later steps clear the calls before they compare again.
 */
#include "local/LocalMusicTitleWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "local/LocalEmptyWnd.h"
#include "TestHost.h"
#include "datadef/SongListBase.h"
#include "os/Window.h"
#include "ui/Edit.h"
#include "ui/Option.h"
#include "ui/TabLayout.h"

namespace {

class LocalMusicTitleWndTest : public testing::Test {
 protected:
  LocalMusicTitleWndTest() {
    host_.Find<CTabLayoutUI>("TabMainBody")->SelectItem("DownloadLayout");
    host_.Find<CTabLayoutUI>("downloadrightwnd")->SelectItem("localmusicpanel");
    pop_ = local().AddGroup("Pop", kListKindDirectory, "D:\\Pop\\");
    page_ = std::make_unique<CLocalMusicTitleWnd>();
  }

  ScriptedLocalMusicData& local() { return host_.local(); }
  CEditUI* Edit() { return host_.Find<CEditUI>("searchlocalmusicedit"); }
  COptionUI* Option(const std::string& name) { return host_.Find<COptionUI>(name); }

  // Hands the press straight to the edit control. Only the event type is filled in, so the
  // reaction must not depend on a position.
  void PressEdit() {
    TEventUI event;
    event.Type = UIEVENT_BUTTONDOWN;
    Edit()->DoEvent(event);
  }

  // The host must stay declared before the window, so that the window is destroyed while the host
  // still exists.
  TestHost host_;
  CSongListBase* pop_ = nullptr;
  std::unique_ptr<CLocalMusicTitleWnd> page_;
};

// Every change of text searches at once, without waiting for a button. Four inputs give three
// calls: two searches, nothing for text equal to the placeholder, and a return to the root list
// when the box is emptied.
TEST_F(LocalMusicTitleWndTest, TypingSearchesAndClearingShowsTheLibrary) {
  EXPECT_EQ(Edit()->GetTipValue(), "搜索本地歌曲");
  Edit()->TypeText("晴");
  Edit()->TypeText("晴天");
  Edit()->TypeText("搜索本地歌曲");
  Edit()->TypeText("");
  EXPECT_EQ(local().Texts(), (std::vector<std::string>{"SearchSongs(晴)", "SearchSongs(晴天)",
                                                       "SetCurList(本地曲库)"}))
      << "the placeholder itself never searches";
}

TEST_F(LocalMusicTitleWndTest, ClickIntoTheBoxShowsTheWholeLibrary) {
  local().SetCurListDirect(pop_);
  PressEdit();
  EXPECT_EQ(local().cur_list(), local().root());

  local().ClearCalls();
  local().SetRootAvailable(false);
  PressEdit();
  Edit()->TypeText("");
  EXPECT_TRUE(local().calls().empty()) << "nothing without a root list";
}

TEST_F(LocalMusicTitleWndTest, SearchButtonShowsTheLibraryThenSearches) {
  host_.Click("searchlocalbutton");
  EXPECT_EQ(local().Texts(), std::vector<std::string>{"SetCurList(本地曲库)"});
  local().ClearCalls();
  // SetText does not start a search as TypeText does; the exact comparison below would show an
  // extra call. The button therefore reads the box itself, after it has shown the whole library.
  Edit()->SetText("稻香");
  host_.Click("searchlocalbutton");
  EXPECT_EQ(local().Texts(),
            (std::vector<std::string>{"SetCurList(本地曲库)", "SearchSongs(稻香)"}));
}

TEST_F(LocalMusicTitleWndTest, SwitchesSetTheArrangementAndShowListClearsThem) {
  host_.Click("btn_ShowByArtist");
  host_.Click("btn_ShowByDir");
  EXPECT_EQ(local().Texts(),
            (std::vector<std::string>{"SetArrangeType(1,0)", "SetArrangeType(0,0)"}));
  EXPECT_TRUE(Option("btn_ShowByDir")->IsSelected());
  // Showing the page again clears both switches, including the one for the arrangement chosen
  // last.
  host_.download_events().ShowList("localmusicpanel");
  EXPECT_FALSE(Option("btn_ShowByDir")->IsSelected());
  EXPECT_FALSE(Option("btn_ShowByArtist")->IsSelected());
}

// The stored layer decides the data source, and both buttons follow the same rule. "Downloaded"
// opens the tool on moddownload; "LocalContent" or no stored layer opens it on modlocalmusicdata.
TEST_F(LocalMusicTitleWndTest, CopyToolSourceFollowsTheActiveLayer) {
  struct Case {
    const char* layer;
    const char* button;
    std::string call;
  };
  const Case cases[] = {
      {nullptr, "btn_CopyTool",
       "OpenCopyTool(modlocalmusicdata,,0,LOCALMUSIC_MULTPANEL_LOCALCONTENT,-1)"},
      {"LocalContent", "btn_CopyTool_new",
       "OpenCopyTool(modlocalmusicdata,,0,LOCALMUSIC_MULTPANEL_LOCALCONTENT,-1)"},
      {"Downloaded", "btn_CopyTool",
       "OpenCopyTool(moddownload,,0,DOWNLOAD_MULTPANEL_LOCALCONTENT,-1)"},
  };
  for (const Case& c : cases) {
    // A stored layer stays for the following cases, so the case without one has to come first in
    // the table.
    if (c.layer) host_.config().SetConfigString("uilocalmusic", "activelayer", c.layer, true);
    local().ClearCalls();
    host_.Find(c.button)->SetVisible(true);
    host_.Click(c.button);
    ASSERT_NE(local().Last("OpenCopyTool"), nullptr) << c.button;
    EXPECT_EQ(local().Last("OpenCopyTool")->Text(), c.call);
  }
}

// The controls belong to the host and outlive the window. Typing and clicking after the reset must
// reach no handler, so the destructor has to undo its registrations.
TEST_F(LocalMusicTitleWndTest, DestructionStopsRouting) {
  page_.reset();
  Edit()->TypeText("晴天");
  host_.Click("btn_ShowByDir");
  EXPECT_TRUE(local().calls().empty());
}

class LocalEmptyWndTest : public testing::Test {
 protected:
  LocalEmptyWndTest() {
    host_.Find<CTabLayoutUI>("TabMainBody")->SelectItem("DownloadLayout");
    host_.Find<CTabLayoutUI>("downloadrightwnd")->SelectItem("localemptywnd");
    page_ = std::make_unique<CLocalEmptyWnd>();
  }

  ScriptedLocalMusicData& local() { return host_.local(); }
  // A result of -1 means that no scan type has been stored.
  int ScanType() {
    int value = -1;
    host_.config().GetConfigInt("localmusiclib", "scantype", value, -1);
    return value;
  }

  TestHost host_;
  std::unique_ptr<CLocalEmptyWnd> page_;
};

TEST_F(LocalEmptyWndTest, AutoScanOnlyWhileIdle) {
  local().SetWorkState(kLocalScanning);
  host_.Click("button_autoscan");
  EXPECT_TRUE(local().calls().empty());
  EXPECT_EQ(ScanType(), -1);

  local().SetWorkState(kLocalIdle);
  host_.Click("button_autoscan");
  EXPECT_EQ(local().Texts(), std::vector<std::string>{"StartScan()"});
  EXPECT_EQ(ScanType(), 1);
}

// Unlike the automatic scan, this menu is not blocked by running work. It opens at the button's
// lower left corner in screen coordinates: a window at (100, 50) and a button with left 30 and
// bottom 80 would give (130, 130).
TEST_F(LocalEmptyWndTest, ManualMenuOpensBelowTheButtonEvenWhileBusy) {
  local().SetWorkState(kLocalScanning);
  host_.Click("button_manualscan");
  const ShownMenu* shown = host_.menus().last();
  ASSERT_NE(shown, nullptr);
  std::vector<std::string> texts;
  for (const JxMenuItem& item : shown->menu.Items()) {
    texts.push_back(std::to_string(item.GetId()) + " " + item.GetText());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"49000 添加本地歌曲文件夹", "49001 添加本地歌曲文件"}));
  RECT window{};
  GetWindowRect(host_.main_frame().GetMainWnd(), &window);
  const RECT& button = host_.Find("button_manualscan")->GetPos();
  EXPECT_EQ(shown->point, (POINT{window.left + button.left, window.top + button.bottom}));
}

// The closing separator follows the style of the path, so /home/u/Music gets a forward slash. The
// stored types, 0 for a folder and 4 for files, match those of the command panel.
TEST_F(LocalEmptyWndTest, FolderAndFileChoices) {
  host_.os().PickFolderNext("/home/u/Music");
  host_.menus().ChooseNext(49000);
  host_.Click("button_manualscan");
  EXPECT_EQ(host_.os().folder_titles(), std::vector<std::string>{"请选择您的音乐文件夹"});
  EXPECT_EQ(local().Texts(),
            (std::vector<std::string>{"SetScanFolder(/home/u/Music/)", "StartScan()"}));
  EXPECT_EQ(ScanType(), 0);

  local().ClearCalls();
  host_.config().SetConfigString("Setting", "songpath", "/home/u/Songs/", true);
  host_.os().PickFilesNext({"/home/u/a.mp3"});
  host_.menus().ChooseNext(49001);
  host_.Click("button_manualscan");
  EXPECT_EQ(host_.os().file_start_folders(), std::vector<std::string>{"/home/u/Songs/"});
  EXPECT_EQ(local().Texts(), std::vector<std::string>{"AddFiles(/home/u/a.mp3)"});
  EXPECT_EQ(ScanType(), 4);

  local().ClearCalls();
  host_.os().CancelFolderNext();
  host_.menus().ChooseNext(49000);
  host_.Click("button_manualscan");
  // An empty selection stands for a cancelled file dialog.
  host_.os().PickFilesNext({});
  host_.menus().ChooseNext(49001);
  host_.Click("button_manualscan");
  EXPECT_TRUE(local().calls().empty()) << "cancelled choices start nothing";
}

}  // namespace
