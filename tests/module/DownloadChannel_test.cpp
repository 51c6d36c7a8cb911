#include "channel/DownloadChannel.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "DownloadChannelTestApi.h"
#include "TestHost.h"
#include "os/Time.h"
#include "os/Window.h"
#include "ui/TabLayout.h"

using namespace std::chrono_literals;

namespace {

class DownloadChannelTest : public testing::Test {
 protected:
  // The downcast is unchecked and relies on LoadChannel returning a CDownloadChannel; a null
  // result stays null.
  CDownloadChannel* Load() { return static_cast<CDownloadChannel*>(host.LoadChannel()); }
  // Tests call this repeatedly, clearing and later reading, so they depend on Probe returning the
  // same probe for the same name.
  MessageProbe& pages() { return host.Probe("moddownloadobserver"); }

  TestHost host;
};

TEST_F(DownloadChannelTest, AnnouncesItselfAndRegistersItsObservers) {
  CDownloadChannel* channel = Load();
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(host.main_frame().FindChannel(6), channel);
  EXPECT_EQ(host.main_frame().builder_callbacks().size(), 1u);
  for (const char* name : {"mainframe_1", "moddownloadobserver", "modlocalmusicobserver"}) {
    EXPECT_GE(host.messages().ObserverCount(name), 1) << name;
  }
  // The cast picks the observer base, whose address can differ from the channel's own pointer
  // under multiple inheritance.
  EXPECT_TRUE(host.messages().IsRegistered("mainframe_1",
                                           static_cast<IMainFrameObserver*>(channel)));
  EXPECT_EQ(channel->GetChannelId(), 6);
  EXPECT_EQ(channel->GetTitle(), "下载");
  EXPECT_EQ(channel->GetName(), "download");
  EXPECT_TRUE(channel->IsEnabled());
  EXPECT_EQ(channel->CreateControl("AnyClass"), nullptr);
}

TEST_F(DownloadChannelTest, FirstPageFollowsTheDownloadingList) {
  struct Case {
    int tasks;
    std::string page;
  } cases[] = {{0, "downloademptywnd"}, {1, "downloadingpanel"}};
  for (const Case& c : cases) {
    // A fresh host for each case keeps tasks and messages from carrying over. With 0 tasks the
    // loop below adds nothing and the empty page is expected; with 1 task it is the downloading
    // panel.
    TestHost local_host;
    for (int i = 0; i < c.tasks; ++i) local_host.download().AddTask("正在下载", "晴天", "周杰伦");
    MessageProbe& probe = local_host.Probe("moddownloadobserver");
    IChannel* channel = local_host.LoadChannel();
    channel->Activate();
    EXPECT_EQ(local_host.RightPage(), c.page);
    EXPECT_EQ(probe.TextsOf(download_events::PageRefresh.id), (std::vector<std::string>{c.page}));
    EXPECT_EQ(local_host.download().Last("ShowSongList")->args[0], "正在下载");
    auto* body = local_host.Find<CTabLayoutUI>("TabMainBody");
    EXPECT_EQ(body->GetCurSelName(), "DownloadLayout");
  }
}

TEST_F(DownloadChannelTest, FirstPageIsTheEmptyPageWhenTheListIsMissing) {
  // The list has to go before Activate, which chooses the first page; a missing list then counts
  // the same as an empty one.
  host.download().RemoveList("正在下载");
  Load()->Activate();
  EXPECT_EQ(host.RightPage(), "downloademptywnd");
}

TEST_F(DownloadChannelTest, SecondActivateCreatesNoPageAndRefreshesTheSelectedOne) {
  CDownloadChannel* channel = Load();
  channel->Activate();
  CDownloadingList* pages_before = DownloadChannelTestApi(*channel).downloading_list();
  EXPECT_FALSE(DownloadChannelTestApi(*channel).pages_pending());
  // Moving to a tab that is not the first page shows that the refresh names the current selection,
  // and does not repeat the first choice.
  host.Find<CTabLayoutUI>("downloadrightwnd")->SelectItem("recentdownedpanel");
  pages().Clear();
  channel->Activate();
  EXPECT_EQ(DownloadChannelTestApi(*channel).downloading_list(), pages_before);
  EXPECT_EQ(pages().TextsOf(download_events::PageRefresh.id), (std::vector<std::string>{"recentdownedpanel"}));
}

TEST_F(DownloadChannelTest, ActivateWithoutTheMainBodyDoesNothing) {
  host.Find("TabMainBody")->SetName("renamed");
  CDownloadChannel* channel = Load();
  channel->Activate();
  // Without the main body the pages remain pending, and no layout timer is left running for pages
  // that do not exist.
  EXPECT_TRUE(DownloadChannelTestApi(*channel).pages_pending());
  EXPECT_FALSE(HasTimerForTesting(host.main_frame().GetMainWnd(), 1002));
}

TEST_F(DownloadChannelTest, TimerKeepsPagesLaidOutOnlyWhileTheChannelIsShown) {
  Load()->Activate();
  EXPECT_TRUE(HasTimerForTesting(host.main_frame().GetMainWnd(), 1002));
  pages().Clear();
  host.AdvanceBy(300ms);
  // Three messages in 300 ms fit one layout per 100 ms tick, so a change of the timer period
  // changes this count.
  EXPECT_EQ(pages().TextsOf(download_events::PageLayout.id).size(), 3u);
  EXPECT_EQ(pages().TextsOf(download_events::PageLayout.id).front(), "downloademptywnd");
  // The channel's id is 6, so making 1 current hides it; the layout messages must stop although
  // nothing deactivated the channel.
  host.main_frame().SetCurChannel(1);
  pages().Clear();
  host.AdvanceBy(300ms);
  EXPECT_TRUE(pages().TextsOf(download_events::PageLayout.id).empty());
}

TEST_F(DownloadChannelTest, SizeOfTheRightTabsLaysPagesOut) {
  CDownloadChannel* channel = Load();
  channel->Activate();
  pages().Clear();
  auto notify = [&](const std::string& type, const std::string& sender) {
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = host.Find(sender);
    host.main_frame().Notify(msg);
  };
  // Of the four notifications only this one passes. The others each break one condition: the type
  // is "click", the sender is "DownloadLayout", or the current channel is 2 instead of 6.
  notify("size", "downloadrightwnd");
  notify("click", "downloadrightwnd");
  notify("size", "DownloadLayout");
  host.main_frame().SetCurChannel(2);
  notify("size", "downloadrightwnd");
  EXPECT_EQ(pages().TextsOf(download_events::PageLayout.id),
            (std::vector<std::string>{"downloademptywnd"}));
}

// Sends WM_SIZE to the real window instead of calling Notify, covering the route from window to
// channel. It asks only for some layout message, not for a fixed number.
TEST_F(DownloadChannelTest, ResizingTheMainWindowReachesTheChannel) {
  Load()->Activate();
  pages().Clear();
  ::SendMessage(host.main_frame().GetMainWnd(), WM_SIZE, 900, 600);
  EXPECT_FALSE(pages().TextsOf(download_events::PageLayout.id).empty());
}

TEST_F(DownloadChannelTest, DeactivateSendsAnEmptyPageName) {
  MessageProbe& probe = pages();
  // The channel was never activated, yet Deactivate still sends one refresh, whose empty name
  // stands for no page.
  Load()->Deactivate();
  EXPECT_EQ(probe.TextsOf(download_events::PageRefresh.id), (std::vector<std::string>{""}));
}

TEST_F(DownloadChannelTest, DialogOwnerFollowsWindowPlacementAndMode) {
  CDownloadChannel* channel = Load();
  HWND main = host.main_frame().GetMainWnd();
  // Modes 0 and 2 give dialogs the main window as owner, modes 1 and 4 give none. A window at
  // -32000, where Windows parks minimised windows, also gives none, while one only partly off the
  // left edge, from -100 to 900, still owns its dialogs.
  struct Case {
    RECT rect;
    int mode;
    bool owned;
  } cases[] = {
      {{100, 100, 1100, 770}, 0, true},   {{100, 100, 1100, 770}, 2, true},
      {{100, 100, 1100, 770}, 1, false},  {{100, 100, 1100, 770}, 4, false},
      {{-32000, -32000, -31000, -31330}, 0, false},
      {{-100, 10, 900, 680}, 0, true},
  };
  for (const Case& c : cases) {
    ::MoveWindow(main, c.rect);
    host.main_frame().SetWindowMode(c.mode);
    EXPECT_EQ(channel->GetDialogOwner(), c.owned ? main : nullptr)
        << c.rect.left << " mode " << c.mode;
  }
}

TEST_F(DownloadChannelTest, MainFrameCloseTearsDownAndStopsTheTimer) {
  // The plan is stored before loading and lies 600 seconds ahead, so it is still pending when the
  // close event arrives.
  host.config().SetConfigLong("Setting", "ShowDownType", 1);
  host.config().SetConfigLong("Setting", "TimingShutDownTime", os::NowSeconds() + 600);
  CDownloadChannel* channel = Load();
  channel->Activate();
  ASSERT_TRUE(HasTimerForTesting(host.main_frame().GetMainWnd(), 20110307));
  const int routes = host.main_frame().NotifierCount();
  host.main_frame_events().MainFrameClose();
  // Closing destroys the pages but not the channel object, which is why it can still be queried
  // here.
  EXPECT_EQ(DownloadChannelTestApi(*channel).downloading_list(), nullptr);
  EXPECT_FALSE(host.messages().IsRegistered("mainframe_1",
                                            static_cast<IMainFrameObserver*>(channel)));
  EXPECT_FALSE(host.messages().IsRegistered("moddownloadobserver",
                                            static_cast<IDownloadDataObserver*>(channel)));
  EXPECT_LT(host.main_frame().NotifierCount(), routes);
  EXPECT_FALSE(HasTimerForTesting(host.main_frame().GetMainWnd(), 1002))
      << "the timer procedure lives in the module and must not outlive it";
  EXPECT_FALSE(HasTimerForTesting(host.main_frame().GetMainWnd(), 20110307))
      << "nor does the shutdown plan's";
}

TEST_F(DownloadChannelTest, UnloadWithoutMainFrameCloseLeavesNothingRegistered) {
  CDownloadChannel* channel = Load();
  channel->Activate();
  host.UnloadChannel();
  EXPECT_EQ(host.messages().ObserverCount("mainframe_1"), 0);
  EXPECT_EQ(host.messages().ObserverCount("modlocalmusicobserver"), 0);
  EXPECT_FALSE(HasTimerForTesting(host.main_frame().GetMainWnd(), 1002));
  // Lets several layout periods pass, so that a timer or posted call left behind would run against
  // the unloaded channel.
  host.AdvanceBy(500ms);
}

TEST_F(DownloadChannelTest, RestoresAPlannedShutdown) {
  struct Case {
    std::int64_t ahead;
    bool countdown_posted;
  } cases[] = {{300, true}, {29, false}, {-60, false}};
  for (const Case& c : cases) {
    TestHost local_host;
    // The clock is set before loading because the stored time is compared with it as the channel
    // loads.
    local_host.SetWallSeconds(1800000000);
    local_host.config().SetConfigLong("Setting", "ShowDownType", 1);
    local_host.config().SetConfigLong("Setting", "TimingShutDownTime", 1800000000 + c.ahead);
    MessageProbe& probe = local_host.Probe("moddownloadobserver");
    bool countdown_shown = false;
    // Destroying the countdown window at once ends the modal dialog, so the test does not wait for
    // a user.
    local_host.OnModal("ShutDownTipDialog", [&](CWindowWnd& countdown) {
      countdown_shown = true;
      ::DestroyWindow(countdown.GetHWND());
    });
    local_host.LoadChannel();
    int plan = -1;
    // The default of -1 tells a missing setting from one that was cleared to 0.
    local_host.config().GetConfigLong("Setting", "ShowDownType", plan, -1);
    EXPECT_EQ(plan, c.countdown_posted ? 1 : 0) << "a lapsed plan is cleared at once";
    // The notice is due 30 seconds before the planned time. For 300 seconds ahead this advances
    // 269,999 ms and expects nothing, then 1 ms more brings the message. A plan 29 seconds ahead
    // is already inside that lead and counts as lapsed.
    local_host.AdvanceBy(std::chrono::milliseconds((c.ahead - 30) * 1000 - 1));
    EXPECT_TRUE(probe.WithId(download_events::ShutDownNotify.id).empty()) << c.ahead;
    local_host.AdvanceBy(1ms);
    EXPECT_EQ(probe.WithId(download_events::ShutDownNotify.id).size(), c.countdown_posted ? 1u : 0u)
        << c.ahead;
    EXPECT_EQ(countdown_shown, c.countdown_posted) << c.ahead;
  }
}

TEST(ModuleLibraryTest, ExportsOnlyTheTwoEntries) {
  const std::string path = std::string(UIDOWNLOAD_BINARY_DIR) + "/libUIDownload.so";
  // The deleter closes the pipe on every exit from the test, including a failed assertion.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(
      popen(("nm -D --defined-only " + path).c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  std::vector<std::string> exported;
  char line[512];
  while (fgets(line, sizeof(line), pipe.get())) {
    std::string text(line);
    const auto space = text.find_last_of(' ');
    // Assumes 16 address digits and a space, which puts the symbol type at index 17. In
    // "0000000000001130 T JxDllInit" the last space is at 18; the name starts at 19, and the
    // length subtracts 2 to drop the trailing newline too.
    std::string type = text.size() > 17 ? text.substr(17, 1) : "";
    if (type != "T" && type != "D" && type != "B" && type != "W" && type != "V") continue;
    exported.push_back(text.substr(space + 1, text.size() - space - 2));
  }
  std::sort(exported.begin(), exported.end());
  EXPECT_EQ(exported, (std::vector<std::string>{"JxDllExit", "JxDllInit"}));
}

TEST(ModuleLibraryTest, LoadsAndCreatesTheChannelThroughItsEntries) {
  // Declared before the library is opened, so the host is there when the entry creates its
  // channel.
  TestHost host;
  const std::string path = std::string(UIDOWNLOAD_BINARY_DIR) + "/libUIDownload.so";
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto init = reinterpret_cast<IChannel* (*)()>(dlsym(library, "JxDllInit"));
  auto exit = reinterpret_cast<void (*)()>(dlsym(library, "JxDllExit"));
  ASSERT_TRUE(init && exit);
  IChannel* channel = init();
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->GetChannelId(), 6);
  channel->Activate();
  EXPECT_EQ(host.RightPage(), "downloademptywnd");
  // The order matters: the channel's code lives in the library, so it must be closed, removed from
  // the frame and released by the exit entry before dlclose can unmap that code.
  host.main_frame_events().MainFrameClose();
  host.main_frame().RemoveChannel(channel);
  exit();
  EXPECT_EQ(dlclose(library), 0);
}

}  // namespace
