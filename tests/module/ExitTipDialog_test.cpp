/*
 * Drives the exit prompt with simulated clicks and window messages, then checks the settings it
 * leaves behind and the notice it sends. The fixture's host supplies both the configuration and
 * the message probe, so an answer is judged by its stored effects and not by the dialog's own
 * state. Where a test expects a closed window, it drains the host's queue before it looks at the
 * handle.
 */
#include "notices/ExitTipDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "IDownloadDataObserver.h"
#include "TestHost.h"
#include "os/Window.h"
#include "ui/CheckBox.h"

namespace {

// Opens a dialog without a modal run, so that the test drives it and the
// clock itself.
void Show(CJxBaseDialog& dialog) {
  dialog.Create(nullptr, "", 0, 0, 0, 0, 0, 0);
  dialog.ShowWindow(true, true);
}

class ExitTipDialogTest : public ::testing::Test {
 protected:
  ExitTipDialogTest() { probe_ = &host_.Probe("moddownloadobserver"); }

  // The stored value, or "unset".
  std::string Stored(const std::string& key) {
    return host_.config().Read("Setting", key).value_or("unset");
  }

  TestHost host_;
  MessageProbe* probe_ = nullptr;
};

TEST_F(ExitTipDialogTest, EachAnswerIsStoredWithTheNoTipChoice) {
  struct Case {
    std::string button;
    bool tick_no_tip;
    bool exit;
    bool opens_settings;
  };
  const Case cases[] = {
      {"button_yes", false, true, false},
      {"button_no", true, false, false},
      {"button_Close", false, false, false},
      {"button_shutdown", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The probe belongs to the fixture and outlives each case, so notices left from an earlier
    // case would spoil the count below.
    probe_->Clear();
    CExitTipDialog tip(nullptr);
    Show(tip);
    if (c.tick_no_tip) {
      // The tick has to come before the answer, because the answer closes the window.
      ASSERT_TRUE(TestHost::ClickIn(tip, "checkbox_notip"));
    }
    ASSERT_TRUE(TestHost::ClickIn(tip, c.button));
    host_.RunUntilIdle();

    EXPECT_FALSE(IsWindow(tip.GetHWND()));
    // Both the variable and the default start as the opposite of the expected value, so a key that
    // was never written fails the check.
    bool exit = !c.exit;
    host_.config().GetConfigBool("Setting", "IsExitWhenDowning", exit, !c.exit);
    EXPECT_EQ(exit, c.exit);
    bool no_tip = !c.tick_no_tip;
    host_.config().GetConfigBool("Setting", "NoTipDownloadAppExit", no_tip, !c.tick_no_tip);
    EXPECT_EQ(no_tip, c.tick_no_tip);
    const auto notices = probe_->WithId(download_events::ShutDownNotify.id);
    ASSERT_EQ(notices.size(), c.opens_settings ? 1u : 0u);
    if (c.opens_settings) {
      EXPECT_EQ(*notices[0].args[0].As<ShutDownNotifyCode>(), kShutDownOpenSettings);
    }
  }
}

TEST_F(ExitTipDialogTest, UntickingTheCheckBoxIsStoredToo) {
  host_.config().SetConfigBool("Setting", "NoTipDownloadAppExit", true);
  CExitTipDialog tip(nullptr);
  Show(tip);
  ASSERT_TRUE(TestHost::ClickIn(tip, "checkbox_notip"));
  // The setting starts on, yet two clicks must end at "0": the box is expected to open unticked
  // regardless of it.
  ASSERT_TRUE(TestHost::ClickIn(tip, "checkbox_notip"));
  EXPECT_EQ(Stored("NoTipDownloadAppExit"), "0") << "every click writes the box's state";
}

TEST_F(ExitTipDialogTest, EscapeClosesWithoutAnAnswer) {
  CExitTipDialog tip(nullptr);
  Show(tip);
  SendMessage(tip.GetHWND(), WM_SYSCOMMAND, SC_MAXIMIZE_BY_CAPTION, 0);
  host_.RunUntilIdle();
  EXPECT_TRUE(IsWindow(tip.GetHWND()));
  SendMessage(tip.GetHWND(), WM_KEYDOWN, VK_ESCAPE, 0);
  host_.RunUntilIdle();
  EXPECT_FALSE(IsWindow(tip.GetHWND()));
  // A refusal stores false, whereas Escape must leave the key without any value.
  EXPECT_EQ(Stored("IsExitWhenDowning"), "unset");
}

}  // namespace
