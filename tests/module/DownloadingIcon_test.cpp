/*
 * Drives the toolbar badge that counts downloads by raising module events and reading the button's
 * visibility and image. A task state event makes the icon look up its button by name, and count
 * events have no effect until that has succeeded, so most tests raise one first. The icon is a
 * singleton that outlives a single test, hence the detach in TearDown.
 */
#include "tasks/DownloadingIcon.h"

#include <gtest/gtest.h>

#include "DownloadingIconTestApi.h"
#include "TestHost.h"
#include "ui/Button.h"

namespace {

using JxLib::Variant;

class DownloadingIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CDownloadingIcon::Instance();
    badge_ = host_.Find<CButtonUI>("downingnum");
    ASSERT_NE(badge_, nullptr);
  }
  // As the module does when it exits, while the host's services still exist.
  void TearDown() override { CDownloadingIcon::Instance().Detach(); }

  // No task is needed behind index 0; the event serves here to trigger the lookup of the button.
  void StateChanged() {
    host_.download_events().TaskStateChanged(std::string(kListDownloading), 0);
  }
  void CountChanged(int running, int waiting) {
    host_.download_events().DownloadingCountChanged(running, waiting);
  }

  TestHost host_;
  CButtonUI* badge_ = nullptr;
};

TEST_F(DownloadingIconTest, CountsBeforeTheBadgeIsFoundAreIgnored) {
  CountChanged(3, 0);
  EXPECT_FALSE(badge_->IsOwnVisible());
  EXPECT_EQ(DownloadingIconTestApi(CDownloadingIcon::Instance()).badge(), nullptr);
}

TEST_F(DownloadingIconTest, BadgeShowsTheCountUpToNineAndTenBeyond) {
  StateChanged();
  // Running and waiting tasks are added up and the image number stops at 10: 4+5 shows 9, while
  // 7+5 makes 12 and shows 10.
  const struct {
    int running, waiting;
    const char* image;
  } cases[] = {{1, 0, "icon_tool_AddToolBtn_1.png"},
               {4, 5, "icon_tool_AddToolBtn_9.png"},
               {10, 0, "icon_tool_AddToolBtn_10.png"},
               {7, 5, "icon_tool_AddToolBtn_10.png"}};
  for (const auto& c : cases) {
    CountChanged(c.running, c.waiting);
    EXPECT_TRUE(badge_->IsOwnVisible()) << c.running << "+" << c.waiting;
    EXPECT_EQ(badge_->GetBkImage(), c.image) << c.running << "+" << c.waiting;
  }
  CountChanged(0, 0);
  EXPECT_FALSE(badge_->IsOwnVisible());
}

TEST_F(DownloadingIconTest, AllTasksFinishedHidesTheBadge) {
  StateChanged();
  CountChanged(2, 1);
  ASSERT_TRUE(badge_->IsOwnVisible());
  // The last count was 2+1, and no zero count follows, so the hiding comes from this event alone.
  host_.download_events().AllTasksFinished(0, {}, {}, 5);
  EXPECT_FALSE(badge_->IsOwnVisible());
}

TEST_F(DownloadingIconTest, BadgeIsLookedUpAgainUntilFound) {
  // Under another name the button cannot be found, so the first state event fails to attach it and
  // the count is lost; the second one tries again.
  badge_->SetName("hidden-for-now");
  StateChanged();
  CountChanged(2, 0);
  EXPECT_FALSE(badge_->IsOwnVisible());
  badge_->SetName("downingnum");
  StateChanged();
  CountChanged(2, 0);
  EXPECT_EQ(badge_->GetBkImage(), "icon_tool_AddToolBtn_2.png");
}

}  // namespace
