#include "tasks/DownloadArea.h"

#include <gtest/gtest.h>

#include <memory>

#include "BaseDownloadListTestApi.h"
#include "tasks/DownloadEmptyWnd.h"
#include "tasks/DownloadedEmptyWnd.h"
#include "IDownloadDataObserver.h"
#include "TestHost.h"
#include "jxlib/JxPath.h"
#include "ui/Option.h"
#include "ui/TabLayout.h"

namespace {

using JxLib::Variant;

class DownloadAreaTest : public ::testing::Test {
 protected:
  // A fatal failure in here makes GoogleTest skip the test body, which is why the tests use tabs_
  // and option_ without checking them.
  void SetUp() override {
    host_.Find<CTabLayoutUI>("TabMainBody")->SelectItem("DownloadLayout");
    tabs_ = host_.Find<CTabLayoutUI>("downloadrightwnd");
    ASSERT_NE(tabs_, nullptr);
    option_ = host_.Find<COptionUI>("btn_DownloadArea");
    ASSERT_NE(option_, nullptr);
  }

  ScriptedHtmlView* ViewOf(CBaseDownloadList& panel) { return host_.html().ViewOf(&panel); }

  // Panels are locals of a test body, so they are destroyed before this member and can still
  // unregister from a live host.
  TestHost host_;
  CTabLayoutUI* tabs_ = nullptr;
  COptionUI* option_ = nullptr;
};

TEST_F(DownloadAreaTest, PanelsNameTheirPagesAndControls) {
  CDownloadArea area;
  CDownloadEmptyWnd empty;
  CDownloadedEmptyWnd downloaded_empty;
  // Only the query differs between the three URLs: the area expects this path, then "?page=2",
  // then the shared parameters.
  const std::string folder = GetJxPath(kJxPathData) + "webdata\\netsong\\download.html";
  const struct {
    CBaseDownloadList* panel;
    const char* query;
    const char* container;
    const char* panel_name;
    const char* tab_page;
  } cases[] = {
      {&area, "?page=2", "DownloadArea", "DownloadAreaPanel", "DownloadArea"},
      {&empty, "?page=0", "DownloadEmpty", "DownloadEmptyPage", "downloademptywnd"},
      {&downloaded_empty, "?page=1", "DownloadedEmpty", "DownloadedEmptyPage",
       "downloadedemptywnd"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.panel->GetPageUrl(), folder + c.query + GetPageUrlParams());
    EXPECT_EQ(c.panel->GetContainerName(), c.container);
    EXPECT_EQ(c.panel->GetPanelName(), c.panel_name);
    EXPECT_EQ(c.panel->GetTabPageName(), c.tab_page);
    EXPECT_EQ(c.panel->GetListUI(), nullptr);
  }
}

TEST_F(DownloadAreaTest, ClickShowsTheAreaAndLoadsItsPageOnce) {
  CDownloadArea area;
  MessageProbe& download = host_.Probe("moddownloadobserver");
  ASSERT_TRUE(host_.Click("btn_DownloadArea"));
  EXPECT_EQ(host_.RightPage(), "DownloadArea");
  std::vector<std::pair<int, std::string>> sent;
  for (const ProbedMessage& m : download.messages()) {
    sent.emplace_back(m.id, m.Text(0));
    ASSERT_EQ(m.args.size(), 1u) << m.id;
    EXPECT_NE(m.args[0].As<std::string>(), nullptr) << "page names travel as strings: " << m.id;
  }
  EXPECT_EQ(sent, (std::vector<std::pair<int, std::string>>{
                      {36, "DownloadArea"}, {0, "DownloadArea"}, {39, "DownloadArea"}}));

  ScriptedHtmlView* view = ViewOf(area);
  ASSERT_NE(view, nullptr) << "message 39 made the view";
  host_.AdvanceBy(std::chrono::milliseconds(100));
  EXPECT_EQ(download.TextsOf(download_events::PageReload.id),
            (std::vector<std::string>{"DownloadArea"}));
  EXPECT_NE(download.WithId(download_events::PageReload.id)[0].args[0].As<std::string>(), nullptr);
  ASSERT_EQ(view->Count("Navigate"), 1);
  EXPECT_EQ(view->Last("Navigate")->args[0], area.GetPageUrl());

  view->Call("ShowWindow");
  EXPECT_TRUE(BaseDownloadListTestApi(area).page_shown());
  EXPECT_EQ(view->Last("Show")->args[0], "1");

  download.Clear();
  ASSERT_TRUE(host_.Click("btn_DownloadArea"));
  host_.RunUntilIdle();
  EXPECT_TRUE(download.WithId(download_events::PageCreate.id).empty())
      << "an announced page is not made again";
  EXPECT_TRUE(download.WithId(download_events::PageReload.id).empty());
  EXPECT_EQ(host_.html().Count("CreateHtmlView"), 1);
}

TEST_F(DownloadAreaTest, OnlyThePanelNameOfShowListSelectsTheArea) {
  CDownloadArea area;
  tabs_->SelectItem("downloadingpanel");
  host_.download_events().ShowList("DownloadArea");
  EXPECT_FALSE(option_->IsSelected());
  EXPECT_EQ(host_.RightPage(), "downloadingpanel");

  host_.download_events().ShowList("DownloadAreaPanel");
  EXPECT_TRUE(option_->IsSelected());
  EXPECT_EQ(host_.RightPage(), "DownloadArea");
}

TEST_F(DownloadAreaTest, PageJxMoreCallBringsTheAreaForward) {
  CDownloadArea area;
  CDownloadEmptyWnd empty;
  tabs_->SelectItem("downloademptywnd");
  empty.CreateDownloadPage();
  // CreateDownloadPage has to run first, because the view is dereferenced here without a null
  // check.
  host_.html().ViewOf(&empty)->Call("JxMore");
  EXPECT_EQ(host_.RightPage(), "downloademptywnd") << "posted, so later";
  host_.RunUntilIdle();
  EXPECT_EQ(host_.RightPage(), "DownloadArea");
  EXPECT_TRUE(option_->IsSelected());
}

TEST_F(DownloadAreaTest, LocalListDeselectsTheArea) {
  CDownloadArea area;
  option_->Selected(true, false);
  host_.local_music_events().ShowLocalList(static_cast<CSongListBase*>(nullptr));
  EXPECT_FALSE(option_->IsSelected());
}

TEST_F(DownloadAreaTest, WithoutTheTabLayoutNothingIsSelected) {
  CDownloadArea area;
  CDownloadEmptyWnd empty;
  tabs_->SelectItem("downloademptywnd");
  MessageProbe& download = host_.Probe("moddownloadobserver");
  // Renaming makes lookup by name fail while tabs_ still points at the control. The empty page was
  // already in front, so the false result below comes from the failed lookup and not from another
  // tab being selected.
  host_.Find("downloadrightwnd")->SetName("renamed");
  ASSERT_TRUE(host_.Click("btn_DownloadArea"));
  host_.RunUntilIdle();
  EXPECT_TRUE(download.messages().empty());
  EXPECT_FALSE(empty.IsPageSelected()) << "the empty page cannot count as chosen";
}

TEST_F(DownloadAreaTest, EmptyPagesCountAsChosenOnlyWhenTheirTabIsInFront) {
  CDownloadEmptyWnd empty;
  CDownloadedEmptyWnd downloaded_empty;
  tabs_->SelectItem("downloademptywnd");
  EXPECT_TRUE(empty.IsPageSelected());
  EXPECT_FALSE(downloaded_empty.IsPageSelected());
  tabs_->SelectItem("downloadedemptywnd");
  EXPECT_FALSE(empty.IsPageSelected());
  EXPECT_TRUE(downloaded_empty.IsPageSelected());

  downloaded_empty.CreateDownloadPage();
  empty.CreateDownloadPage();
  // Both panels have a view by now and "downloadedemptywnd" is still in front, so the tab alone
  // decides which ShowWindow call counts.
  host_.html().ViewOf(&empty)->Call("ShowWindow");
  EXPECT_FALSE(BaseDownloadListTestApi(empty).page_shown()) << "its page is not the one in front";
  host_.html().ViewOf(&downloaded_empty)->Call("ShowWindow");
  EXPECT_TRUE(BaseDownloadListTestApi(downloaded_empty).page_shown());
}

TEST_F(DownloadAreaTest, EmptyPageButtonsOpenSettingsAndTheShutdownPlan) {
  CDownloadEmptyWnd empty;
  CDownloadedEmptyWnd downloaded_empty;
  MessageProbe& download = host_.Probe("moddownloadobserver");

  tabs_->SelectItem("downloademptywnd");
  ASSERT_TRUE(host_.Click("downloadsetting1"));
  EXPECT_EQ(host_.main_frame().calls().back(), "ShowSettingsPage(4,-1,-1)");
  ASSERT_TRUE(host_.Click("downloadshutdown1"));
  EXPECT_TRUE(download.WithId(download_events::ShutDownNotify.id).empty());
  host_.RunUntilIdle();
  auto shutdown = download.WithId(download_events::ShutDownNotify.id);
  ASSERT_EQ(shutdown.size(), 1u);
  ASSERT_NE(shutdown[0].args[0].As<ShutDownNotifyCode>(), nullptr);
  EXPECT_EQ(*shutdown[0].args[0].As<ShutDownNotifyCode>(), kShutDownOpenSettings);

  host_.main_frame().ClearCalls();
  tabs_->SelectItem("downloadedemptywnd");
  ASSERT_TRUE(host_.Click("downloadsetting21"));
  EXPECT_EQ(host_.main_frame().calls(), (std::vector<std::string>{"ShowSettingsPage(4,-1,-1)"}));
  auto stats = host_.LogsOf("Statistics.txt");
  ASSERT_FALSE(stats.empty());
  EXPECT_EQ(stats.back().tag, "SHOWSETTING");
}

TEST_F(DownloadAreaTest, DestroyedPanelsLeaveNoRoutesOrObservers) {
  const int routes = host_.main_frame().NotifierCount();
  {
    CDownloadArea area;
    CDownloadEmptyWnd empty;
    CDownloadedEmptyWnd downloaded_empty;
    EXPECT_EQ(host_.main_frame().NotifierCount(), routes + 4);
  }
  EXPECT_EQ(host_.main_frame().NotifierCount(), routes);
  tabs_->SelectItem("downloadingpanel");
  ASSERT_TRUE(host_.Click("btn_DownloadArea"));
  host_.download_events().ShowList("DownloadAreaPanel");
  host_.local_music_events().ShowLocalList(static_cast<CSongListBase*>(nullptr));
  EXPECT_EQ(host_.RightPage(), "downloadingpanel");
}

}  // namespace
