/*
 * Tests the panels that lay an embedded web page over a part of the download window, and the list
 * helpers they share. A panel makes its view once, keeps it aligned with a named control, and
 * shows, hides or loads it according to the channel, the selected page, the network and its task
 * list. Tests reach it by direct calls, by calls made from the page through the scripted view, and
 * by host events that carry a page name. The scripted view and host record what comes out. Most
 * tests create the view first and clear its record, so that they see only later calls.
 */
#include "tasks/BaseDownloadList.h"

#include <gtest/gtest.h>

#include "BaseDownloadListTestApi.h"
#include "tasks/DownloadArea.h"
#include "tasks/DownloadEmptyWnd.h"
#include "common/ModuleNames.h"
#include "channel/ModuleState.h"
#include "TestHost.h"
#include "jxlib/JxPath.h"
#include "jxlib/StringUtil.h"
#include "jxlib/UserId.h"
#include "ui/List.h"
#include "ui/Option.h"
#include "ui/TabLayout.h"

namespace {

using JxLib::Variant;

// A panel whose names, selection and list the test chooses.
class TestPanel : public CBaseDownloadList {
 public:
  // An empty list name makes a panel for a web page only, whose song count is 0; a real one ties
  // the panel to that download list, and tasks in it then keep the page hidden.
  explicit TestPanel(const std::string& list_name = "", std::string container = "DownloadEmpty",
                     std::string panel = "DownloadEmptyPage")
      : CBaseDownloadList(list_name), container_(std::move(container)), panel_(std::move(panel)) {}

  std::string GetPageUrl() override { return "C:\\pages\\test.html?page=7"; }
  std::string GetContainerName() override { return container_; }
  std::string GetPanelName() override { return panel_; }
  std::string GetTabPageName() override { return "testpage"; }
  bool IsPageSelected() override { return selected; }
  CListUI* GetListUI() override { return list; }

  bool selected = true;
  // Null stands for a panel without a list control; the column queries then answer 0.
  CListUI* list = nullptr;

 private:
  std::string container_;
  std::string panel_;
};

std::string DeviceId() {
  // Zero-filled, so the result is a terminated string even if the call writes nothing.
  char id[128] = {};
  UserId::GetUserID(id, sizeof(id));
  return id;
}

class BaseDownloadListTest : public ::testing::Test {
 protected:
  // The version has to be set before a test asks for an address, because the query parameters are
  // worked out once and then kept.
  void SetUp() override { host_.config().SetConfigString("config", "version", "9.0.1", true); }

  ScriptedHtmlView* ViewOf(CBaseDownloadList& panel) { return host_.html().ViewOf(&panel); }

  // A panel with its view made and its page selected on the download channel.
  ScriptedHtmlView* CreatedView(CBaseDownloadList& panel) {
    panel.CreateDownloadPage();
    ScriptedHtmlView* view = ViewOf(panel);
    // Creation leaves its own calls in the view's record; dropping them lets a test say that a
    // call was never made or was made exactly once.
    if (view) view->ClearCalls();
    return view;
  }

  // Tests that create, load or show the page of CDownloadArea call this first. A TestPanel uses
  // its selected field instead.
  void SelectArea() {
    host_.Find<COptionUI>("btn_DownloadArea")->Selected(true, false);
  }

  TestHost host_;
};

TEST_F(BaseDownloadListTest, PageAddressUsesDataFolderVersionAndDeviceId) {
  CDownloadArea area;
  EXPECT_EQ(area.GetPageUrl(), GetJxPath(kJxPathData) +
                                   "webdata\\netsong\\download.html?page=2&ver=9.0.1&id=" +
                                   DeviceId());
  EXPECT_EQ(GetPagePath("loaderror.html"),
            GetJxPath(kJxPathData) + "webdata\\netsong\\loaderror.html");
}

TEST_F(BaseDownloadListTest, HtmlPathSettingReplacesTheProgramFolder) {
  host_.config().SetConfigString("netsong", "htmlpath", "D:\\pages", true);
  // The program folder is pointed at a name that would stand out, so that any use of it in the
  // address is caught below.
  SetJxPath(kJxPathData, "/nowhere/");
  CDownloadArea area;
  EXPECT_TRUE(StartsWith(area.GetPageUrl(), "D:\\pages\\download.html?page=2&ver="))
      << area.GetPageUrl();
  EXPECT_EQ(area.GetPageUrl().find("nowhere"), std::string::npos);
}

TEST_F(BaseDownloadListTest, UrlParamsAreComputedOncePerProcess) {
  const std::string first = GetPageUrlParams();
  host_.config().SetConfigString("config", "version", "10.0", true);
  EXPECT_EQ(GetPageUrlParams(), first) << "kept for the life of the process";
  // The parameters are cached in the module state. Clearing the cache makes the next call read the
  // version again, which gives 10.0 in place of 9.0.1.
  GetModuleState().page_url_params.reset();
  EXPECT_EQ(GetPageUrlParams(), "&ver=10.0&id=" + DeviceId()) << "a new process";
}

TEST_F(BaseDownloadListTest, VersionCannotAddQueryParameters) {
  host_.config().SetConfigString("config", "version", "1.0&id=forged", true);
  // The separators inside the version are escaped, & as %26 and = as %3D, so the whole text stays
  // the value of ver and the real id remains the only id parameter.
  EXPECT_EQ(GetPageUrlParams(), "&ver=1.0%26id%3Dforged&id=" + DeviceId());
}

TEST_F(BaseDownloadListTest, CreateDownloadPageMakesOneViewOverThePanel) {
  SelectArea();
  CDownloadArea area;
  // Hidden beforehand, so that finding it visible later shows that creating the page turned it on.
  host_.Find("DownloadArea")->SetVisible(false);
  area.CreateDownloadPage();
  area.CreateDownloadPage();

  ASSERT_EQ(host_.html().Count("CreateHtmlView"), 1) << "the view is made at most once";
  EXPECT_EQ(host_.html().Last("CreateHtmlView")->args[0], "0");
  ScriptedHtmlView* view = ViewOf(area);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Count("Create"), 1);
  EXPECT_EQ(view->parent(), host_.main_frame().GetMainWnd());
  EXPECT_EQ(view->style(), 0x50200000u);
  EXPECT_EQ(view->rect(), host_.Find("DownloadAreaPanel")->GetPos());
  EXPECT_EQ(view->Last("Create")->args[2], "1");
  EXPECT_FALSE(view->Called("Navigate")) << "loading is NavigatePage's work";
  EXPECT_TRUE(host_.Find("DownloadArea")->IsOwnVisible());

  auto logs = host_.LogsOf("UIDownload.txt");
  ASSERT_FALSE(logs.empty());
  // The address is logged when the view is made, although nothing has been loaded at that point.
  EXPECT_EQ(logs.back().tag, "CBaseDownloadList::CreateDownloadPage");
  EXPECT_EQ(logs.back().text, "Navigate URL:" + area.GetPageUrl());
}

TEST_F(BaseDownloadListTest, MissingControlsMakeNoViewAndLaterCallsDoNothing) {
  TestPanel panel("", "DownloadEmpty", "NoSuchPanel");
  // Without the panel control no view can be made, so the calls that follow run on a panel that
  // has none. Each must return quietly, and none may try to make the view after all.
  panel.CreateDownloadPage();
  panel.ShowPage(true);
  panel.SyncViewPos();
  panel.NavigatePage();
  panel.Web_Reload(0);
  panel.Web_LoadError("x?page=2");
  EXPECT_FALSE(host_.html().Called("CreateHtmlView"));
}

TEST_F(BaseDownloadListTest, MissingViewFactoryIsReportedAndMakesNoView) {
  // Takes away the module that makes views. Unlike a missing control, this is expected to leave a
  // diagnostic.
  host_.RemoveModule("IIEProxyHostData");
  TestPanel panel;
  panel.CreateDownloadPage();
  panel.ShowPage(true);
  EXPECT_FALSE(host_.html().Called("CreateHtmlView"));
  EXPECT_FALSE(host_.diagnostics().empty());
}

TEST_F(BaseDownloadListTest, ShowPageShowsControlsAndViewOnlyOnTheDownloadChannel) {
  TestPanel panel;
  ScriptedHtmlView* view = CreatedView(panel);
  ASSERT_NE(view, nullptr);

  // Channel 6 is the download channel. On channel 3 a request to show is dropped, while a request
  // to hide still goes through and also hides the container and the panel control.
  host_.main_frame().SetCurChannel(3);
  panel.ShowPage(true);
  EXPECT_FALSE(view->Called("Show")) << "showing is refused on another channel";
  panel.ShowPage(false);
  EXPECT_EQ(view->Last("Show")->args[0], "0") << "hiding is never refused";
  EXPECT_FALSE(host_.Find("DownloadEmpty")->IsOwnVisible());
  EXPECT_FALSE(host_.Find("DownloadEmptyPage")->IsOwnVisible());

  host_.main_frame().SetCurChannel(6);
  panel.ShowPage(true);
  EXPECT_EQ(view->Last("Show")->args, (std::vector<std::string>{"1", ""}));
  EXPECT_TRUE(host_.Find("DownloadEmpty")->IsOwnVisible());
  EXPECT_TRUE(host_.Find("DownloadEmptyPage")->IsOwnVisible());
}

TEST_F(BaseDownloadListTest, SyncViewPosMovesTheViewOnlyWhenThePanelMoved) {
  TestPanel panel;
  ScriptedHtmlView* view = CreatedView(panel);
  ASSERT_NE(view, nullptr);
  // Creation already placed the view on the panel's rectangle, so there is nothing to move yet.
  panel.SyncViewPos();
  EXPECT_FALSE(view->Called("SetPos"));

  CControlUI* control = host_.Find("DownloadEmptyPage");
  RECT moved = control->GetPos();
  moved.right += 40;
  control->SetPos(moved);
  panel.SyncViewPos();
  // The second call finds the view at the new rectangle and must not move it again; the count of
  // one below depends on this.
  panel.SyncViewPos();
  EXPECT_EQ(view->Count("SetPos"), 1);
  EXPECT_EQ(view->rect(), moved);
}

TEST_F(BaseDownloadListTest, NavigateLoadsWhenOnlineAndReportsFailureWhenOffline) {
  SelectArea();
  CDownloadArea area;
  ScriptedHtmlView* view = CreatedView(area);
  ASSERT_NE(view, nullptr);
  // Call plays the part of the page calling out to the panel, so this is the page itself asking to
  // be loaded.
  view->Call("Navigate");
  EXPECT_EQ(view->Last("Navigate")->args, (std::vector<std::string>{area.GetPageUrl(), "0"}));

  view->ClearCalls();
  // Offline, the same request loads the local error page and shows the view, rather than trying
  // the real address.
  host_.net().connected = false;
  view->Call("Navigate");
  EXPECT_EQ(view->last_url(), GetPagePath("loaderror.html"))
      << "the download area shows the local error page";
  EXPECT_EQ(view->Last("Show")->args[0], "1");
}

TEST_F(BaseDownloadListTest, EmptyPageHidesWhenOfflineAndNeverLoadsTheErrorPage) {
  auto* tabs = host_.Find<CTabLayoutUI>("downloadrightwnd");
  tabs->SelectItem("downloademptywnd");
  CDownloadEmptyWnd empty;
  ScriptedHtmlView* view = CreatedView(empty);
  ASSERT_NE(view, nullptr);
  host_.net().connected = false;
  // This panel treats a lost connection differently from the download area: it hides its view and
  // container and loads nothing.
  empty.NavigatePage();
  EXPECT_FALSE(view->Called("Navigate"));
  EXPECT_EQ(view->Last("Show")->args[0], "0");
  EXPECT_FALSE(host_.Find("DownloadEmpty")->IsOwnVisible());
}

TEST_F(BaseDownloadListTest, ShowWindowElsewhereLeavesThePageUnannounced) {
  TestPanel panel;
  ScriptedHtmlView* view = CreatedView(panel);
  ASSERT_NE(view, nullptr);

  // The two calls fail one condition each: first the channel is wrong while the page is selected,
  // then the channel is right but the page is not selected.
  host_.main_frame().SetCurChannel(2);
  view->Call("ShowWindow");
  host_.main_frame().SetCurChannel(6);
  panel.selected = false;
  view->Call("ShowWindow");
  EXPECT_FALSE(BaseDownloadListTestApi(panel).page_shown());
  EXPECT_FALSE(view->Called("Show"));

  view->Call("Navigate");
  EXPECT_EQ(view->Count("Navigate"), 1) << "an unannounced page still loads";
}

// Once ShowWindow has been accepted, the page counts as shown and its own Navigate calls are
// ignored. A reload request does not look at that flag and loads the page again.
TEST_F(BaseDownloadListTest, AfterShowWindowNavigateDoesNothingButReloadStillLoads) {
  TestPanel panel;
  ScriptedHtmlView* view = CreatedView(panel);
  ASSERT_NE(view, nullptr);
  CControlUI* control = host_.Find("DownloadEmptyPage");
  RECT moved = control->GetPos();
  // Moved after the view was made, so the view is out of place until ShowWindow aligns it.
  moved.bottom -= 10;
  control->SetPos(moved);

  view->Call("ShowWindow");
  EXPECT_TRUE(BaseDownloadListTestApi(panel).page_shown());
  EXPECT_EQ(view->rect(), moved) << "the view is aligned before it shows";
  EXPECT_EQ(view->Last("Show")->args[0], "1");
  auto logs = host_.LogsOf("UIDownload.txt");
  ASSERT_FALSE(logs.empty());
  EXPECT_EQ(logs.back().tag, "CBaseDownloadList::Web_CallMusic");
  EXPECT_EQ(logs.back().text, "SHOW URL:C:\\pages\\test.html?page=7");

  view->Call("Navigate");
  EXPECT_FALSE(view->Called("Navigate"));
  view->RequestReload();
  EXPECT_EQ(view->Count("Navigate"), 1);
}

TEST_F(BaseDownloadListTest, ShowWindowIsIgnoredWhileTheListHasTasks) {
  // One task in the panel's list is enough for the page's ShowWindow to be ignored, even though
  // channel and selection are right.
  host_.download().AddTask(kListDownloading, "晴天", "周杰伦");
  TestPanel panel(kListDownloading);
  ScriptedHtmlView* view = CreatedView(panel);
  ASSERT_NE(view, nullptr);
  view->Call("ShowWindow");
  EXPECT_FALSE(BaseDownloadListTestApi(panel).page_shown());
  EXPECT_FALSE(view->Called("Show"));
}

TEST_F(BaseDownloadListTest, LoadErrorActsOnlyOnTheChosenPageOfTheDownloadChannel) {
  TestPanel panel;
  ScriptedHtmlView* view = CreatedView(panel);
  ASSERT_NE(view, nullptr);

  // The first failure arrives with the page unselected, the second with it selected but on channel
  // 1. Neither may touch the view.
  panel.selected = false;
  view->FailLoad("x?page=2");
  host_.main_frame().SetCurChannel(1);
  panel.selected = true;
  view->FailLoad("x?page=2");
  EXPECT_TRUE(view->calls().empty());

  host_.main_frame().SetCurChannel(6);
  // The outcome follows the page number in the address that failed, not the panel's own address,
  // which has page=7. With page=2 the error page is loaded and shown; with page=0 the view and its
  // container are hidden.
  view->FailLoad("D:\\p\\download.html?page=2&ver=1");
  EXPECT_EQ(view->Last("Navigate")->args[0], GetPagePath("loaderror.html"));
  EXPECT_EQ(view->Last("Show")->args[0], "1");
  EXPECT_TRUE(host_.Find("DownloadEmpty")->IsOwnVisible());

  view->ClearCalls();
  view->FailLoad("D:\\p\\download.html?page=0");
  EXPECT_FALSE(view->Called("Navigate"));
  EXPECT_EQ(view->Last("Show")->args[0], "0");
  EXPECT_FALSE(host_.Find("DownloadEmpty")->IsOwnVisible());
}

TEST_F(BaseDownloadListTest, ABLogNamesTheContainerByTheFirstWordFound) {
  struct Case {
    const char* call;
    const char* feature;
  };
  // The words are tried in a fixed order, BAGDOWN, then SOMEDATA, then CONTENT, wherever they
  // stand in the text. In the first row SOMEDATA comes earlier, yet BAGDOWN decides. Text with
  // none of them logs nothing.
  const Case cases[] = {
      {"ABLog:SOMEDATA,BAGDOWN", "DOWNLOADAREA_BAG"},
      {"ABLog:CONTENT SOMEDATA", "DOWNLOADAREA_SOMEDATA"},
      {"ABLog:CONTENT", "DOWNLOADAREA_CONTENT"},
      {"ABLog:other", nullptr},
  };
  CDownloadArea area;
  for (const Case& c : cases) {
    // Clears the logs of the previous case, so that exactly one entry can be expected.
    host_.ClearRecords();
    area.Web_CallMusic(c.call, nullptr);
    auto logs = host_.LogsOf("Statistics.txt");
    if (!c.feature) {
      EXPECT_TRUE(logs.empty()) << c.call;
      continue;
    }
    ASSERT_EQ(logs.size(), 1u) << c.call;
    EXPECT_EQ(logs[0].tag, c.feature) << c.call;
    EXPECT_EQ(logs[0].text, "");
  }
}

TEST_F(BaseDownloadListTest, JxMoreAndUnknownCallsArePostedAndNothingIsAnswered) {
  TestPanel area;
  MessageProbe& download = host_.Probe("moddownloadobserver");
  MessageProbe& net_song = host_.Probe("modnetsong_5");
  // A marker value: the page calls receive a place for an answer, and the test shows that none of
  // them writes to it.
  std::string result = "untouched";
  area.Web_CallMusic("JxMore(more)", &result);
  area.Web_CallMusic("LogPackDown:1", &result);
  area.Web_CallMusic("PlaySong:music_1", &result);
  EXPECT_TRUE(download.messages().empty()) << "page calls are posted, not sent";
  host_.RunUntilIdle();

  // JxMore turns into a ShowList event that names DownloadAreaPanel, although the panel under test
  // has other names.
  EXPECT_EQ(download.TextsOf(download_events::ShowList.id),
            (std::vector<std::string>{"DownloadAreaPanel"}));
  EXPECT_NE(download.WithId(download_events::ShowList.id)[0].args[0].As<std::string>(), nullptr);
  ASSERT_EQ(net_song.messages().size(), 1u) << "LogPackDown is taken, not forwarded";
  EXPECT_EQ(net_song.messages()[0].id, net_song_events::PageCall.id);
  EXPECT_EQ(net_song.messages()[0].args.size(), 1u);
  ASSERT_NE(net_song.messages()[0].args[0].As<std::string>(), nullptr);
  // An unknown call is passed on whole, with its name and argument in one string.
  EXPECT_EQ(*net_song.messages()[0].args[0].As<std::string>(), "PlaySong:music_1");
  EXPECT_EQ(result, "untouched");
}

TEST_F(BaseDownloadListTest, PageRefreshShowsOnlyTheChosenPageAndAnEmptyList) {
  host_.download().AddTask(kListDownloading, "晴天");
  TestPanel web;
  // Both panels answer to the tab page name testpage, so one refresh event reaches both and their
  // results differ only because this one has a task in its list.
  TestPanel list(kListDownloading, "DownloadedEmpty", "DownloadedEmptyPage");
  ScriptedHtmlView* web_view = CreatedView(web);
  ScriptedHtmlView* list_view = CreatedView(list);
  ASSERT_TRUE(web_view && list_view);

  host_.download_events().PageRefresh("testpage");
  EXPECT_EQ(web_view->Last("Show")->args[0], "1");
  EXPECT_EQ(list_view->Last("Show")->args[0], "0") << "a list with tasks hides its page";

  // A refresh that names another page hides this one.
  host_.download_events().PageRefresh("other");
  EXPECT_EQ(web_view->Last("Show")->args[0], "0");
}

TEST_F(BaseDownloadListTest, PageLayoutAlignsForItsOwnOrAnEmptyName) {
  TestPanel panel;
  ScriptedHtmlView* view = CreatedView(panel);
  ASSERT_NE(view, nullptr);
  CControlUI* control = host_.Find("DownloadEmptyPage");
  RECT pos = control->GetPos();
  const std::pair<const char*, bool> cases[] = {{"other", false}, {"", true}, {"testpage", true}};
  for (const auto& [name, moves] : cases) {
    view->ClearCalls();
    // The control grows by 5 in every round, so it never matches the view's rectangle when the
    // event arrives. Without that, a view already in place would not be moved and the two matching
    // names would look ignored.
    pos.right += 5;
    control->SetPos(pos);
    host_.download_events().PageLayout(std::string(name));
    EXPECT_EQ(view->Called("SetPos"), moves) << "'" << name << "'";
  }
}

TEST_F(BaseDownloadListTest, WebPanelsCreateReloadAndShowByTheirOwnNames) {
  SelectArea();
  CDownloadArea area;
  // The event is sent to all panels and each compares the name with its own, so the download area
  // must let this one pass.
  host_.download_events().PageCreate("DownloadEmpty");
  EXPECT_FALSE(host_.html().Called("CreateHtmlView"));
  host_.download_events().PageCreate("DownloadArea");
  ScriptedHtmlView* view = ViewOf(area);
  ASSERT_NE(view, nullptr);

  host_.download_events().PageReload("DownloadEmpty");
  EXPECT_FALSE(view->Called("Navigate"));
  host_.download_events().PageReload("DownloadArea");
  EXPECT_EQ(view->Count("Navigate"), 1);

  host_.download_events().PageShow("DownloadArea", true);
  EXPECT_EQ(view->Last("Show")->args[0], "1");
  // The flag is true, but it applies to the page named; for the others the same event means hide.
  host_.download_events().PageShow("downloademptywnd", true);
  EXPECT_EQ(view->Last("Show")->args[0], "0") << "another page's show hides this one";
}

TEST_F(BaseDownloadListTest, ListOperationsFollowTheModuleList) {
  CListUI* control = host_.Find<CListUI>("DownloadingList");
  ASSERT_NE(control, nullptr);
  host_.download().AddTask(kListDownloading, "a");
  CSongInfoBase* second = host_.download().AddTask(kListDownloading, "b");
  TestPanel panel(kListDownloading);
  panel.list = control;

  EXPECT_EQ(panel.GetListSongCount(), 2);
  EXPECT_EQ(panel.GetSongAt(1), second);
  EXPECT_EQ(panel.GetSongAt(2), nullptr);
  EXPECT_EQ(panel.GetSongAt(-1), nullptr);
  panel.RebuildListItems();
  // Two rebuilds of a list of two tasks must leave 2 rows; if the old rows were kept there would
  // be 4.
  panel.RebuildListItems();
  EXPECT_EQ(control->GetCount(), 2) << "rows are rebuilt, not added";

  // The list goes away while the panel still exists. Its count must then fall to 0 and its lookups
  // to null.
  host_.download().RemoveList(kListDownloading);
  EXPECT_EQ(panel.GetListSongCount(), 0);
  EXPECT_EQ(panel.GetSongAt(0), nullptr);
  TestPanel web;
  EXPECT_EQ(web.GetListSongCount(), 0);
}

TEST_F(BaseDownloadListTest, ColumnsComeFromTheListHeader) {
  CListUI* control = host_.Find<CListUI>("DownloadingList");
  ASSERT_NE(control, nullptr);
  TestPanel panel;
  EXPECT_EQ(panel.GetColumnWidth(0), 0) << "no list control";
  panel.list = control;
  const TListInfoUI* info = control->GetListInfo();
  const int columns = info->nColumns;
  for (int i = 0; i < columns; ++i) {
    EXPECT_EQ(panel.GetColumnLeft(i), info->rcColumn[i].left);
    EXPECT_EQ(panel.GetColumnWidth(i), RectWidth(info->rcColumn[i]));
  }
  // Valid columns run from 0 to nColumns - 1. The count itself is the first index past the end,
  // and it answers 0 just as -1 does.
  EXPECT_EQ(panel.GetColumnWidth(columns), 0);
  EXPECT_EQ(panel.GetColumnLeft(columns), 0);
  EXPECT_EQ(panel.GetColumnWidth(-1), 0);
}

TEST_F(BaseDownloadListTest, SongFileSizeComesFromTheLocalFile) {
  CSongInfoBase* task = host_.download().AddTask(kListDownloading, "a");
  EXPECT_EQ(GetSongFileSize(task), 4 * 1024 * 1024);
  // A song without a local file has size 0, and so does a null song.
  CSongInfoBase bare;
  EXPECT_EQ(GetSongFileSize(&bare), 0);
  EXPECT_EQ(GetSongFileSize(nullptr), 0);
  CLocalResource huge;
  // The size is returned as an int, which ends at 2,147,483,647, so larger files are held at that
  // limit. Cut down to 32 bits, 5,000,000,000 would come out as 705,032,704.
  huge.SetFileSize(5'000'000'000LL);
  bare.SetLocalRes(&huge);
  EXPECT_EQ(GetSongFileSize(&bare), INT_MAX) << "a size past the int range must not wrap";
}

TEST_F(BaseDownloadListTest, DestructionUnregistersAndReleasesTheView) {
  ScriptedHtmlView* view = nullptr;
  {
    TestPanel panel;
    view = CreatedView(panel);
    ASSERT_NE(view, nullptr);
  }
  EXPECT_TRUE(view->released());
  // The view no longer points back to the panel, so a late call from the page cannot reach a
  // destroyed object.
  EXPECT_EQ(view->action(), nullptr);
  host_.download_events().PageRefresh("testpage");
  EXPECT_FALSE(view->Called("Show")) << "a destroyed panel hears nothing";
}

}  // namespace
