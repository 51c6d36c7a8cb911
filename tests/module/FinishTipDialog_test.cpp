#include "notices/FinishTipDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "TestHost.h"
#include "jxlib/JxPath.h"
#include "os/Window.h"
#include "ui/Button.h"
#include "ui/Control.h"

namespace {

using SongSet = std::set<CSongInfoBase*>;

class FinishTipDialogTest : public ::testing::Test {
 protected:
  // `count` finished tasks of the list "已下载".
  SongSet Downloaded(int count) {
    SongSet songs;
    for (int i = 0; i < count; ++i) {
      // The counter is shared by both helpers and runs on through the test, so no two songs get
      // the same name.
      songs.insert(host_.download().AddTask(kListDownloaded, "歌" + std::to_string(next_++)));
    }
    return songs;
  }
  // Songs that no list holds, as the failed set.
  SongSet Failed(int count) {
    SongSet songs;
    for (int i = 0; i < count; ++i) {
      songs.insert(host_.download().NewSong("失败" + std::to_string(next_++)));
    }
    return songs;
  }

  // Opens the tip the way the channel does.
  CFinishTipDialog& Open(const SongSet& finished, const SongSet& failed, int elapsed) {
    // The previous tip is destroyed by this assignment, so a reference returned by an earlier call
    // must not be used afterwards.
    tip_ = std::make_unique<CFinishTipDialog>();
    tip_->SetFinishData(finished, failed, elapsed);
    tip_->Create(nullptr, "", 0, WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME, 0, 0, 0, 0);
    tip_->ShowWindow(true, true);
    return *tip_;
  }

  std::string Text(const std::string& name) {
    CControlUI* control = tip_->FindControl(name);
    // A missing control yields a readable marker, so a comparison fails with the control's name
    // and no null pointer is followed.
    return control ? control->GetText() : "<missing " + name + ">";
  }
  // The tip object outlives its window here, so its handle can still be tested after closing.
  bool IsOpen() { return tip_ && IsWindow(tip_->GetHWND()); }

  TestHost host_;
  std::unique_ptr<CFinishTipDialog> tip_;
  int next_ = 0;
};

TEST_F(FinishTipDialogTest, CountsAndDurationTexts) {
  struct Case {
    int finished;
    int failed;
    int elapsed;
    std::string text1;
    std::string text2;
  };
  // The first text counts both sets, so 2 finished and 1 failed give 3. The failed part is left
  // out at zero. An elapsed 3661 splits into 1 hour, 1 minute and 1 second, while 3600 drops the
  // zero minutes but keeps the zero seconds.
  const Case cases[] = {
      {1, 0, 59, "1个下载任务已完成，其中：", "成功1个，用时59秒"},
      {2, 1, 3600, "3个下载任务已完成，其中：", "成功2个，失败1个，用时1小时0秒"},
      {1, 0, 3661, "1个下载任务已完成，其中：", "成功1个，用时1小时1分1秒"},
      {3, 2, 125, "5个下载任务已完成，其中：", "成功3个，失败2个，用时2分5秒"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text2);
    Open(Downloaded(c.finished), Failed(c.failed), c.elapsed);
    EXPECT_EQ(Text("text_text1"), c.text1);
    EXPECT_EQ(Text("text_text2"), c.text2);
  }
}

TEST_F(FinishTipDialogTest, PlaysTheSoundAndSitsTopmostAtTheBottomRightOfTheWorkArea) {
  const RECT work = GetWorkArea();
  CFinishTipDialog& tip = Open(Downloaded(1), {}, 10);

  EXPECT_EQ(host_.os().sounds(),
            std::vector<std::string>{GetJxPath(kJxPathProgram) + "res\\jxfinish.wav"});
  RECT rect{};
  GetWindowRect(tip.GetHWND(), &rect);
  // The tip measures 256 by 106 without the extra line, and its right and bottom edges touch those
  // of the work area.
  EXPECT_EQ(rect, (RECT{work.right - 256, work.bottom - 106, work.right, work.bottom}));
  EXPECT_TRUE(IsWindowTopmost(tip.GetHWND()));
  EXPECT_TRUE(IsWindowVisible(tip.GetHWND()));
  EXPECT_FALSE(tip.FindControl("text_text3")->IsOwnVisible()) << "no VIP line without VIP";
}

TEST_F(FinishTipDialogTest, VipLineOnlyForVipUsersWithTheChannelOn) {
  struct Case {
    bool vip;
    bool accelerate;
    bool line;
  };
  // Each condition is switched off once while the other stays on, which shows that both are
  // required.
  const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "vip " << c.vip << " accelerate " << c.accelerate);
    host_.vip().vip = c.vip;
    host_.vip().accelerate_on = c.accelerate;
    CFinishTipDialog& tip = Open(Downloaded(1), {}, 600);
    EXPECT_EQ(tip.FindControl("text_text3")->IsOwnVisible(), c.line);
    // The extra line makes the client area 24 wider and 20 higher.
    EXPECT_EQ(tip.GetPaintManager().GetClientSize(), c.line ? (SIZE{280, 126}) : (SIZE{256, 106}));
  }
}

TEST_F(FinishTipDialogTest, VipLineGivesTheSavingInMinutesOrInSecondsUnderAMinute) {
  const RECT work = GetWorkArea();
  host_.vip().vip = true;
  host_.vip().accelerate_on = true;
  // The groups capture the percentage, the amount saved and its unit. The percentage may be
  // anything from 30 to 70, so the test reads it back from the text and computes the amount from
  // it.
  const std::regex line("VIP专属通道下载：(\\d+)%，为您节省(\\d+)(分钟|秒)");
  struct Case {
    int elapsed;
    bool in_minutes;
  };
  for (const Case c : {Case{45, false}, Case{600, true}}) {
    SCOPED_TRACE(c.elapsed);
    CFinishTipDialog& tip = Open(Downloaded(1), {}, c.elapsed);
    std::smatch match;
    const std::string text = Text("text_text3");
    ASSERT_TRUE(std::regex_match(text, match, line)) << text;
    const int percent = std::stoi(match[1]);
    EXPECT_GE(percent, 30);
    EXPECT_LE(percent, 70);
    // Minutes use integer division: 600 seconds at 30 percent give 10 * 30 * 80 / 10000, which is
    // 2. Seconds are scaled as a fraction and then cut: 45 at 40 percent give 14.4, shown as 14.
    const int expected = c.in_minutes ? (c.elapsed / 60) * percent * 80 / 10000
                                      : static_cast<int>(c.elapsed * percent * 80 * 0.0001);
    EXPECT_EQ(std::stoi(match[2]), expected);
    EXPECT_EQ(match[3], c.in_minutes ? "分钟" : "秒");

    EXPECT_EQ(tip.FindControl("layout_text1")->GetFixedHeight(), 60);
    RECT rect{};
    GetWindowRect(tip.GetHWND(), &rect);
    EXPECT_EQ(rect, (RECT{work.right - 280, work.bottom - 126, work.right, work.bottom}));
    // The close button moves right by 24, the same amount by which the window widens from 256 to
    // 280.
    EXPECT_EQ(tip.FindControl("button_Close")->GetFloatPos().left, 232 + 24);
  }
}

TEST_F(FinishTipDialogTest, ClosesItselfAfterFifteenSeconds) {
  Open(Downloaded(1), {}, 10);
  // One millisecond short of the limit the tip must still be there; the next step reaches exactly
  // 15000.
  host_.AdvanceBy(std::chrono::milliseconds(14999));
  EXPECT_TRUE(IsOpen());
  host_.AdvanceBy(std::chrono::milliseconds(1));
  EXPECT_FALSE(IsOpen());
}

TEST_F(FinishTipDialogTest, EscapeClosesAndTheCaptionMaximizeIsSwallowed) {
  CFinishTipDialog& tip = Open(Downloaded(1), {}, 10);
  // This goes first because Escape destroys the window that both messages need.
  SendMessage(tip.GetHWND(), WM_SYSCOMMAND, SC_MAXIMIZE_BY_CAPTION, 0);
  host_.RunUntilIdle();
  EXPECT_TRUE(IsOpen());
  SendMessage(tip.GetHWND(), WM_KEYDOWN, VK_ESCAPE, 0);
  host_.RunUntilIdle();
  EXPECT_FALSE(IsOpen());
}

TEST_F(FinishTipDialogTest, ViewTasksShowsTheChannelThenSelectsTheRowsStillDownloaded) {
  SongSet finished = Downloaded(3);
  // The set orders songs by pointer, not by when they were added, so rows are assigned through
  // this copy to keep them in the order of the set.
  std::vector<CSongInfoBase*> songs(finished.begin(), finished.end());
  host_.download().SetDownloadedRow(songs[0], 4);
  // A row of -1 stands for a song that is no longer in the list; it must be missing from the
  // selection, which leaves 4 and 9.
  host_.download().SetDownloadedRow(songs[1], -1);
  host_.download().SetDownloadedRow(songs[2], 9);
  CFinishTipDialog& tip = Open(finished, {}, 10);
  host_.main_frame().ClearCalls();

  ASSERT_TRUE(TestHost::ClickIn(tip, "label_veiwtast"));
  EXPECT_EQ(host_.main_frame().calls(),
            (std::vector<std::string>{"ShowMainFrame(2,0)", "ShowChannel(6,)"}));
  EXPECT_FALSE(IsWindowVisible(tip.GetHWND()));
  // The click only hides the tip and switches the channel. Selecting rows waits for a later timer
  // step, so checking it right here proves the delay.
  EXPECT_FALSE(host_.download().Called("SelectRows"));

  host_.AdvanceBy(std::chrono::milliseconds(300));
  EXPECT_EQ(host_.download().Last("ShowSongList")->Text(), "ShowSongList(已下载)");
  EXPECT_EQ(host_.download().Last("SelectRows")->Text(), "SelectRows(已下载,4,9,1)");
  EXPECT_FALSE(IsOpen());
}

TEST_F(FinishTipDialogTest, OpenFolderOpensTheSongFolder) {
  host_.config().SetConfigString("Setting", "songpath", "/home/me/歌曲/", false);
  CFinishTipDialog& tip = Open(Downloaded(1), {}, 10);
  ASSERT_TRUE(TestHost::ClickIn(tip, "label_opendir"));
  host_.RunUntilIdle();
  EXPECT_EQ(host_.os().opened_folders(), std::vector<std::string>{"/home/me/歌曲/"});
  EXPECT_FALSE(IsOpen());
}

TEST_F(FinishTipDialogTest, PlayAllPlaysTheDefaultListFromTheFirstAddedSong) {
  SongSet finished = Downloaded(2);
  std::vector<CSongInfoBase*> songs(finished.begin(), finished.end());
  // The play list's answer to the add call is set to 7, a value that must turn up again as the
  // start position passed to PlayList.
  host_.playlists().add_result = 7;
  CFinishTipDialog& tip = Open(finished, {}, 10);
  host_.main_frame().ClearCalls();

  ASSERT_TRUE(TestHost::ClickIn(tip, "label_playall"));
  host_.RunUntilIdle();
  EXPECT_EQ(host_.playlists().Last("AddSongsToList")->Text(),
            "AddSongsToList(列表组1,默认列表," + SongNames(songs) + ",-1,1)");
  EXPECT_EQ(host_.now_playing().Last("PlayList")->Text(), "PlayList(列表组1,默认列表,7,0)");
  EXPECT_EQ(host_.main_frame().calls(), std::vector<std::string>{"ShowMainFrame(2,0)"});
  EXPECT_FALSE(IsOpen());
}

TEST_F(FinishTipDialogTest, PlayAllLeavesOutTasksRemovedSinceTheBatchEnded) {
  SongSet finished = Downloaded(2);
  // The first task is noted before the removal, since index 1 is the one about to go. The finished
  // set still contains the removed song's pointer, so the tip has to compare it with the list
  // before using it.
  CSongInfoBase* kept = host_.download().List(kListDownloaded)->GetSongInfoVector().front();
  CFinishTipDialog& tip = Open(finished, {}, 10);
  // The user deletes the second task while the tip is up; its record is gone.
  host_.download().RemoveTaskAt(kListDownloaded, 1);

  ASSERT_TRUE(TestHost::ClickIn(tip, "label_playall"));
  EXPECT_EQ(host_.playlists().Last("AddSongsToList")->args[2], SongNames({kept}));
}

TEST_F(FinishTipDialogTest, PlayAllStillBringsUpThePlayerWhenNothingCanBePlayed) {
  // First every task is gone, then the play lists are too.
  for (const char* what : {"tasks gone", "no play lists"}) {
    SCOPED_TRACE(what);
    SongSet finished = Downloaded(1);
    if (std::string(what) == "tasks gone") {
      // Index 0 is the task just added, because the list was empty before this first pass.
      host_.download().RemoveTaskAt(kListDownloaded, 0);
    } else {
      // The module stays removed for the rest of the test, so this case has to run last.
      host_.RemoveModule("modplaylist_1");
    }
    CFinishTipDialog& tip = Open(finished, {}, 10);
    host_.main_frame().ClearCalls();

    ASSERT_TRUE(TestHost::ClickIn(tip, "label_playall"));
    host_.RunUntilIdle();
    EXPECT_FALSE(host_.playlists().Called("AddSongsToList"));
    EXPECT_FALSE(host_.now_playing().Called("PlayList"));
    EXPECT_EQ(host_.main_frame().calls(), std::vector<std::string>{"ShowMainFrame(2,0)"});
    EXPECT_FALSE(IsOpen());
  }
}

}  // namespace
