/*
 * Drives the UI loop on a manual clock, so time moves only when a test advances it and due times
 * can be checked to the millisecond. Tasks write their name and the loop time into a list, which
 * shows both order and timing. The later tests run modal loops, which end when their window is
 * destroyed. When such a loop has nothing to run, it asks an idle handler to act, and failing that
 * it reports itself stuck and destroys the window.
 */
#include "os/UiLoop.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "os/Time.h"
#include "os/Window.h"

namespace os {
namespace {

using std::chrono::milliseconds;

class UiLoopTest : public testing::Test {
 protected:
  // Records what ran and at which loop time.
  UiLoop::Task Note(std::string name) {
    // The time is read when the task runs, not when it is posted.
    return [this, name] { ran_.emplace_back(name, loop_.clock().Now()); };
  }

  UiLoop loop_{std::make_unique<ManualClock>()};
  std::vector<std::pair<std::string, TimeMs>> ran_;
};

using Ran = std::vector<std::pair<std::string, TimeMs>>;

TEST_F(UiLoopTest, RunsByDueTimeThenPostOrderAndOnlyWhatIsDue) {
  loop_.PostTask(Note("late"), 20);
  loop_.PostTask(Note("first at 10"), 10);
  loop_.PostTask(Note("second at 10"), 10);
  loop_.PostTask(Note("now"));
  const std::uint64_t cancelled = loop_.PostTask(Note("cancelled"), 5);
  loop_.CancelTask(cancelled);

  loop_.RunUntilIdle();
  EXPECT_EQ(ran_, (Ran{{"now", 0}})) << "future tasks wait";
  // The cancelled task was due at 5, so a delay of 10 shows that it no longer counts.
  EXPECT_EQ(loop_.NextPendingDelay(), 10);

  // The clock stops at each due time on the way (10, 10, 20) and only then reaches 25, so every
  // task sees its own due time.
  loop_.AdvanceBy(milliseconds(25));
  EXPECT_EQ(ran_, (Ran{{"now", 0}, {"first at 10", 10}, {"second at 10", 10}, {"late", 20}}));
  EXPECT_EQ(loop_.clock().Now(), 25);
  EXPECT_FALSE(loop_.HasPendingTasks());
}

// Delays count from the time of the posting task: "50 later" is due at 100 + 50 = 150, just inside
// the advance, and "beyond" at 160, which leaves 10 to wait.
TEST_F(UiLoopTest, AdvanceByRunsChainsPostedOnTheWay) {
  loop_.PostTask(
      [this] {
        Note("outer")();
        loop_.PostTask(Note("same time"));
        loop_.PostTask(Note("50 later"), 50);
        loop_.PostTask(Note("beyond"), 60);
      },
      100);

  loop_.AdvanceBy(milliseconds(150));

  EXPECT_EQ(ran_, (Ran{{"outer", 100}, {"same time", 100}, {"50 later", 150}}));
  EXPECT_EQ(loop_.NextPendingDelay(), 10);
}

TEST_F(UiLoopTest, ForeignThreadTasksRunOnTheLoop) {
  std::thread worker([this] { loop_.PostTaskFromAnyThread(Note("from worker")); });
  worker.join();
  // A task from another thread counts as pending before the loop has run it.
  EXPECT_TRUE(loop_.HasPendingTasks());
  loop_.RunUntilIdle();
  EXPECT_EQ(ran_, (Ran{{"from worker", 0}}));
}

TEST_F(UiLoopTest, CurrentAndWallTimeFollowTheLiveLoop) {
  EXPECT_EQ(UiLoop::Current(), &loop_);
  loop_.manual_clock()->SetWallSeconds(1000);
  loop_.AdvanceBy(milliseconds(2500));
  // Wall time is 1000 s plus 2.5 s of loop time, cut to whole seconds.
  EXPECT_EQ(NowSeconds(), 1002);
}

class UiLoopModalTest : public UiLoopTest {
 protected:
  HWND CreateDialog() {
    return CreateWindowHandle(nullptr, nullptr, "DownloadFinishTip", RECT{}, 0, 0);
  }
  // Every modal test must end with its dialog destroyed, whether by a task or by the loop itself.
  void TearDown() override { EXPECT_EQ(LiveWindowCountForTesting(), 0); }
};

TEST_F(UiLoopModalTest, EndsWhenTheWindowIsDestroyedByATask) {
  HWND dialog = CreateDialog();
  int depth_inside = 0;
  loop_.PostTask([&] {
    depth_inside = loop_.modal_depth();
    DestroyWindow(dialog);
  });
  bool stuck = false;
  loop_.SetStuckHandler([&](const std::string&) { stuck = true; });

  loop_.RunModal(dialog, "DownloadFinishTip");

  EXPECT_EQ(depth_inside, 1);
  EXPECT_EQ(loop_.modal_depth(), 0);
  EXPECT_FALSE(stuck);
}

TEST_F(UiLoopModalTest, IdleHandlerActsForTheUser) {
  HWND dialog = CreateDialog();
  loop_.PostTask([&] { DestroyWindow(dialog); }, 15000);
  std::vector<std::string> asked;
  // The task that closes the dialog is due only at 15000, so the loop goes idle first. The handler
  // moves the clock that far, and returning true tells the loop to carry on.
  loop_.SetModalIdleHandler([&](HWND modal, const std::string& class_name) {
    EXPECT_EQ(modal, dialog);
    asked.push_back(class_name);
    loop_.AdvanceBy(milliseconds(15000));
    return true;
  });

  loop_.RunModal(dialog, "DownloadFinishTip");

  EXPECT_EQ(asked, std::vector<std::string>{"DownloadFinishTip"});
  EXPECT_FALSE(IsWindow(dialog));
}

// The third handler claims to have acted but changes nothing; believing it each time would keep
// the modal loop running forever.
TEST_F(UiLoopModalTest, NothingScriptedReportsTheClassAndDestroysTheWindow) {
  struct Case {
    const char* name;
    UiLoop::ModalIdleHandler idle;
  };
  const Case cases[] = {
      {"no idle handler", nullptr},
      {"handler with nothing to do", [](HWND, const std::string&) { return false; }},
      {"handler that never acts", [](HWND, const std::string&) { return true; }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    HWND dialog = CreateDialog();
    loop_.PostTask(Note("timer far away"), 60000);
    loop_.SetModalIdleHandler(test.idle);
    std::vector<std::string> stuck;
    loop_.SetStuckHandler([&](const std::string& class_name) { stuck.push_back(class_name); });

    loop_.RunModal(dialog, "ShutDownTipDialog");

    EXPECT_EQ(stuck, std::vector<std::string>{"ShutDownTipDialog"});
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(ran_.empty()) << "a stuck modal run does not move time";
  }
}

}  // namespace
}  // namespace os
