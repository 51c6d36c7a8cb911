/*
 * Exercises the bubble that tells the user a song is already queued, downloaded or failed, and the
 * function that works out which of these holds. A scripted host supplies the download lists, the
 * main window, the configuration, the logs and the clock, and records the calls made to it. A test
 * sets the song and state, shows the bubble without a nested loop, then moves the pointer,
 * advances time or clicks a button. It checks the window and the recorded calls, running the loop
 * until idle after a click.
 */
#include "dialogs/AlreadDownDialog.h"

#include <gtest/gtest.h>

#include <chrono>

#include "channel/HostAccess.h"
#include "TestHost.h"
#include "datadef/SongListBase.h"
#include "os/Window.h"

namespace {

// Opens a dialog without a nested loop, so that the test drives it and the clock.
void ShowWithoutLoop(CJxBaseDialog& dialog, HWND owner) {
  // Position and size go in as zero, yet the placement test reads back windows of 300 by 113, so
  // the dialog works out its own rectangle.
  dialog.Create(owner, "", 0, 0, 0, 0, 0, 0);
  dialog.ShowWindow(true);
}

using std::chrono::milliseconds;

// A plain window that stands for the host's play-list window.
class PlayListWindow : public CWindowWnd {
 public:
  std::string GetWindowClassName() const override { return "PlayListWindow"; }
};

class AlreadDownDialogTest : public ::testing::Test {
 protected:
  AlreadDownDialogTest() { song_ = host_.download().NewSong("晴天", "周杰伦", "music_7"); }

  // Song, state and source are set before the window is created; the tests that make their own
  // bubble keep the same order.
  void Open(int state, bool has_source = false) {
    dialog_.SetSong(song_);
    dialog_.SetState(state);
    dialog_.SetHasSource(has_source);
    ShowWithoutLoop(dialog_, host_.main_frame().GetMainWnd());
  }

  // Declared first so that the host is there before the song is made and outlives the dialog,
  // which is shown over the host's main window.
  TestHost host_;
  CSongInfoBase* song_ = nullptr;
  CAlreadDownDialog dialog_;
};

// Checks the four answers, 0 for nothing, 1 for queued, 2 for downloaded and 3 for failed, and the
// task handed back with each. A downloaded record wins over a queued one, and a record found in
// the failed list turns the answer from 2 into 3.
TEST_F(AlreadDownDialogTest, StateAnswersInTheDocumentedOrder) {
  ScriptedDownloadData& download = host_.download();
  CSongInfoBase* done = download.AddTask(kListDownloaded, "done");
  CSongInfoBase* failed = download.AddTask(kListFailed, "failed");
  CSongInfoBase* running = download.AddTask(kListDownloading, "running");
  struct Case {
    const char* what;
    int downloaded_level;
    CSongInfoBase* record;
    int queued_level;
    int expected;
    CSongInfoBase* expected_task;
  } cases[] = {
      {"nothing", -1, nullptr, -1, 0, nullptr},
      {"downloaded at level 5 only", 5, done, -1, 2, done},
      {"downloaded and queued", 1, done, 1, 2, done},
      {"record in the failed list", 0, failed, -1, 3, failed},
      {"queued at level 4", -1, nullptr, 4, 1, running},
  };
  int rid = 100;
  for (const Case& c : cases) {
    // Each case gets a song with its own id, from music_101 on, so that what one case scripts
    // cannot answer for the next.
    CSongInfoBase* song = download.NewSong(c.what, "", "music_" + std::to_string(++rid));
    // A level of -1 means that the case scripts nothing of that kind; 0 is a real level.
    if (c.downloaded_level >= 0) download.SetDownloaded(song->GetRid(), c.downloaded_level, c.record);
    if (c.queued_level >= 0) download.SetQueued(song->GetRid(), c.queued_level, 0);
    // The function reports the task through this reference. It starts as null, which is also what
    // the case with no record expects.
    CSongInfoBase* task = nullptr;
    EXPECT_EQ(GetSongDownloadState(song, task), c.expected) << c.what;
    EXPECT_EQ(task, c.expected_task) << c.what;
  }
}

TEST_F(AlreadDownDialogTest, OnlyADownloadedSongOffersRedownloadAndFolder) {
  for (int state : {1, 2, 3}) {
    CAlreadDownDialog bubble;
    bubble.SetSong(song_);
    bubble.SetState(state);
    ShowWithoutLoop(bubble, host_.main_frame().GetMainWnd());
    const bool downloaded = state == 2;
    for (const char* name : {"button_redownload", "button_opendir"}) {
      CControlUI* button = bubble.FindControl(name);
      ASSERT_NE(button, nullptr) << name;
      EXPECT_EQ(button->IsEnabled(), downloaded) << name << " state " << state;
    }
    EXPECT_TRUE(bubble.FindControl("button_veiwtast")->IsEnabled());
  }
}

// The bubble is centred on the pointer: at (500, 200) its left is 500 - 150 = 350 and its top 200
// - 56 = 144. At x 1000 it would reach 1150, past the main window's right edge at 1100, so it is
// moved left to 800. That shift does not happen when the pointer is over the play list, which
// covers x 900 to 1200 and y 300 to 600, or in the two compact modes.
TEST_F(AlreadDownDialogTest, PlacementFollowsPointerMainWindowAndPlayList) {
  // The main window spans x 100..1100.
  PlayListWindow playlist;
  playlist.Create(nullptr, "", 0, 0, 900, 300, 300, 300);
  host_.ui_playlist().playlist_window = playlist.GetHWND();
  struct Case {
    const char* what;
    POINT pointer;
    int mode;
    RECT expected;
  } cases[] = {
      {"well inside", {500, 200}, 0, {350, 144, 650, 257}},
      {"near the right edge", {1000, 200}, 0, {800, 144, 1100, 257}},
      {"over the play list", {1000, 400}, 0, {850, 344, 1150, 457}},
      {"compact mode 3", {1000, 200}, IMainFrame::kWindowMini, {850, 144, 1150, 257}},
      {"compact mode 5", {1000, 200}, IMainFrame::kWindowFullScreen, {850, 144, 1150, 257}},
  };
  for (const Case& c : cases) {
    // Pointer and window mode must be in place before the bubble is shown, since its rectangle is
    // read straight afterwards.
    SetCursorPos(c.pointer);
    host_.main_frame().SetWindowMode(c.mode);
    CAlreadDownDialog bubble;
    bubble.SetSong(song_);
    bubble.SetState(2);
    ShowWithoutLoop(bubble, host_.main_frame().GetMainWnd());
    RECT rect{};
    GetWindowRect(bubble.GetHWND(), &rect);
    EXPECT_EQ(rect, c.expected) << c.what;
    EXPECT_TRUE(IsWindowTopmost(bubble.GetHWND())) << c.what;
  }
}

TEST_F(AlreadDownDialogTest, StaysWhilePointedAtAndFadesOutAfterLeaving) {
  // This point is inside the bubble that opens around it, which spans x 350 to 650 and y 244 to
  // 357, so the pointer counts as resting on it.
  SetCursorPos(POINT{500, 300});
  Open(2);
  HWND hwnd = dialog_.GetHWND();
  host_.AdvanceBy(milliseconds(2000));
  EXPECT_TRUE(IsWindow(hwnd)) << "the pointer is still over the bubble";
  EXPECT_EQ(GetWindowAlpha(hwnd), 255);

  SetCursorPos(POINT{10, 10});
  host_.AdvanceBy(milliseconds(400));
  EXPECT_TRUE(HasTimerForTesting(hwnd, CAlreadDownDialog::kFadeTimerId))
      << "leaving starts the fade within one watch period";
  EXPECT_FALSE(HasTimerForTesting(hwnd, CAlreadDownDialog::kHoverTimerId));

  // Back over the bubble does not stop a fade that has begun.
  SetCursorPos(POINT{500, 300});
  // Each 100 ms step takes 20 off the opacity, so step 1 leaves 235 and step 12 leaves 15. Another
  // step would go below zero, and there the window closes instead.
  for (int step = 1; step <= 12; ++step) {
    host_.AdvanceBy(milliseconds(100));
    ASSERT_TRUE(IsWindow(hwnd)) << "closed early at step " << step;
    EXPECT_EQ(GetWindowAlpha(hwnd), 255 - 20 * step);
  }
  host_.AdvanceBy(milliseconds(100));
  host_.RunUntilIdle();
  EXPECT_FALSE(IsWindow(hwnd)) << "the 13th step closes it";
}

TEST_F(AlreadDownDialogTest, EveryClickAsksForTheSongsStateAgain) {
  CSongInfoBase* task = host_.download().AddTask(kListDownloaded, "晴天");
  host_.download().SetDownloaded(song_->GetRid(), 2, task);
  for (const char* name : {"button_Close", "button_redownload", "button_opendir",
                           "button_veiwtast"}) {
    CAlreadDownDialog bubble;
    bubble.SetSong(song_);
    bubble.SetState(2);
    ShowWithoutLoop(bubble, host_.main_frame().GetMainWnd());
    HWND hwnd = bubble.GetHWND();
    // Counted after the bubble is shown, so that only lookups made by the click can raise the
    // number.
    const int asked_before = host_.download().Count("IsSongDownloaded");
    ASSERT_TRUE(TestHost::ClickIn(bubble, name)) << name;
    EXPECT_GT(host_.download().Count("IsSongDownloaded"), asked_before)
        << name << ": the click looks up the song's task before anything else";
    host_.RunUntilIdle();
    EXPECT_FALSE(IsWindow(hwnd)) << name << " closes the bubble";
  }
}

TEST_F(AlreadDownDialogTest, RedownloadAsksAgainNextTimeAndPassesTheSource) {
  CSongInfoBase* task = host_.download().AddTask(kListDownloaded, "晴天");
  host_.download().SetDownloaded(song_->GetRid(), 2, task);
  // Starts from false, so the true read back after the click can only have been written by the
  // button's handler.
  host::SetConfigBool("Setting", "NoTipDownSongEver", false);
  SetCursorPos(POINT{500, 300});
  Open(2, /*has_source=*/true);
  HWND hwnd = dialog_.GetHWND();
  ASSERT_TRUE(TestHost::ClickIn(dialog_, "button_redownload"));
  host_.RunUntilIdle();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_TRUE(host::ConfigBool("Setting", "NoTipDownSongEver", false));
  const RecordedCall* call = host_.download().Last("Redownload");
  ASSERT_NE(call, nullptr);
  // The trailing 1 is the has_source flag given to Open.
  EXPECT_EQ(call->Text(), "Redownload(晴天,1)");
}

TEST_F(AlreadDownDialogTest, OpenDirOpensTheTaskFolder) {
  CSongInfoBase* task = host_.download().AddTask(kListDownloaded, "晴天");
  host_.download().SetDownloaded(song_->GetRid(), 1, task);
  Open(2);
  HWND hwnd = dialog_.GetHWND();
  ASSERT_TRUE(TestHost::ClickIn(dialog_, "button_opendir"));
  host_.RunUntilIdle();
  EXPECT_EQ(host_.download().Count("OpenTaskFolder"), 1);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(AlreadDownDialogTest, ATaskThatVanishedMeanwhileIsNotHandedToTheModule) {
  // The bubble opens in the downloaded state although no task is scripted for the song, as if the
  // task had gone since the state was worked out. The click then finds no task: it logs, closes
  // the bubble and leaves Redownload uncalled.
  Open(2);
  HWND hwnd = dialog_.GetHWND();
  ASSERT_TRUE(TestHost::ClickIn(dialog_, "button_redownload"));
  host_.RunUntilIdle();
  EXPECT_FALSE(host_.download().Called("Redownload"));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(host_.LogsOf("UIDownload.txt").empty());
}

TEST_F(AlreadDownDialogTest, ViewTaskSelectsOnlyTasksOfANestedList) {
  ScriptedDownloadData& download = host_.download();
  download.AddTask(kListDownloading, "晴天");
  download.SetQueued(song_->GetRid(), 2, 0);
  Open(1);
  ASSERT_TRUE(TestHost::ClickIn(dialog_, "button_veiwtast"));
  host_.RunUntilIdle();
  // The two calls are looked for anywhere in the record, so other calls to the main window do not
  // disturb the check.
  const auto& calls = host_.main_frame().calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ShowMainFrame(2,0)"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ShowChannel(6,)"), calls.end());
  EXPECT_FALSE(download.Called("SelectTask")) << "the list has no parent";

  CSongListBase root("root");
  // With a parent set, the same click goes further: it shows the list and selects the task in it.
  download.List(kListDownloading)->SetParent(&root);
  CAlreadDownDialog bubble;
  bubble.SetSong(song_);
  bubble.SetState(1);
  ShowWithoutLoop(bubble, host_.main_frame().GetMainWnd());
  ASSERT_TRUE(TestHost::ClickIn(bubble, "button_veiwtast"));
  host_.RunUntilIdle();
  ASSERT_NE(download.Last("ShowSongList"), nullptr);
  EXPECT_EQ(download.Last("ShowSongList")->Text(), std::string("ShowSongList(") + kListDownloading + ")");
  EXPECT_EQ(download.Last("SelectTask")->Text(), "SelectTask(晴天,1)");
  // The scripted list belongs to the host and outlives root, which is local, so the link is cut
  // before root is destroyed.
  download.List(kListDownloading)->SetParent(nullptr);
}

}  // namespace
