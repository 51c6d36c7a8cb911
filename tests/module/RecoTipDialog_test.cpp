/*
 * Drives the tip dialog from inside its own modal run and checks what it leaves behind: the
 * "istiprecotip" setting, the recorded RecognizeList calls and the number of live windows. The
 * user's part is a callback that must be registered before the dialog opens and must end by
 * closing it, so that the modal call can return. The last test takes another path: it loads the
 * channel and lets a scan-finished event open the tip.
 */
#include "notices/RecoTipDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "TestHost.h"
#include "os/Window.h"
#include "ui/CheckBox.h"
#include "ui/Label.h"

namespace {

class RecoTipDialogTest : public testing::Test {
 protected:
  // Runs the tip for `added` songs; `user` acts while it is open.
  void RunTip(int added, std::function<void(CJxBaseDialog&)> user) {
    host_.OnModal("RecoTipDialog", [user](CWindowWnd& window) {
      user(static_cast<CJxBaseDialog&>(window));
    });
    CRecoTipDialog tip;
    tip.SetAddedCount(added);
    tip.ShowModalDlg(host_.main_frame().GetMainWnd(), true);
    // Work still queued after the modal call runs here, before a test looks at settings or
    // windows.
    host_.RunUntilIdle();
  }

  bool NoTipStored() {
    // A missing key also reads as false here, so this cannot tell "never stored" from "stored as
    // off".
    bool value = false;
    host_.config().GetConfigBool("localmusiclib", "istiprecotip", value, false);
    return value;
  }

  TestHost host_;
};

TEST_F(RecoTipDialogTest, TellsTheAddedCountWithoutBlanks) {
  std::string text;
  RunTip(1234, [&](CJxBaseDialog& dialog) {
    auto* label = dialog.Find<CLabelUI>("label_text1");
    ASSERT_NE(label, nullptr);
    text = label->GetText();
    EXPECT_TRUE(dialog.GetPaintManager().IsLayered());
    TestHost::ClickIn(dialog, "button_cancel");
  });
  // Checked after the run, so an action that was not called leaves the text empty and fails too.
  EXPECT_EQ(text, "您共有1234首歌曲添加成功");
}

TEST_F(RecoTipDialogTest, EveryButtonStoresTheCheckBoxAndCloses) {
  struct Case {
    const char* button;
    bool tick;
    bool recognizes;
  };
  const Case cases[] = {
      {"button_Close", true, false},   {"button_cancel", true, false},
      {"button_cancel", false, false}, {"button_reco", false, true},
      {"button_recosmall", true, true},
  };
  for (const Case& c : cases) {
    host_.local().ClearCalls();
    // Starts from the opposite of the expected value: with tick true the setting begins as false,
    // so a button that stores nothing is noticed.
    host_.config().SetConfigBool("localmusiclib", "istiprecotip", !c.tick);
    RunTip(3, [&](CJxBaseDialog& dialog) {
      auto* check = dialog.Find<CCheckBoxUI>("checkbox_notip");
      ASSERT_NE(check, nullptr);
      check->SetCheck(c.tick);
      EXPECT_TRUE(TestHost::ClickIn(dialog, c.button)) << c.button;
    });
    EXPECT_EQ(NoTipStored(), c.tick) << c.button;
    EXPECT_EQ(host_.local().Texts(),
              c.recognizes ? std::vector<std::string>{"RecognizeList(本地曲库)"}
                           : std::vector<std::string>{})
        << c.button;
  }
  EXPECT_EQ(LiveWindowCountForTesting(), 1) << "only the main window is left";
}

TEST_F(RecoTipDialogTest, RecogniseWithoutRootListStillCloses) {
  // Without a root list there is nothing to pass to RecognizeList, but the button must still close
  // the tip.
  host_.local().SetRootAvailable(false);
  RunTip(3, [](CJxBaseDialog& dialog) { TestHost::ClickIn(dialog, "button_reco"); });
  EXPECT_FALSE(host_.local().Called("RecognizeList"));
  EXPECT_EQ(LiveWindowCountForTesting(), 1);
}

TEST_F(RecoTipDialogTest, CaptionDoubleClickDoesNotMaximise) {
  RunTip(3, [](CJxBaseDialog& dialog) {
    RECT before{};
    GetWindowRect(dialog.GetHWND(), &before);
    EXPECT_EQ(dialog.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE_BY_CAPTION, 0), 0);
    RECT after{};
    GetWindowRect(dialog.GetHWND(), &after);
    EXPECT_EQ(before, after);
    EXPECT_TRUE(IsWindow(dialog.GetHWND()));
    TestHost::ClickIn(dialog, "button_Close");
  });
}

TEST_F(RecoTipDialogTest, OtherClicksAndClosingStoreNothing) {
  RunTip(3, [](CJxBaseDialog& dialog) {
    dialog.Find<CCheckBoxUI>("checkbox_notip")->SetCheck(true);
    dialog.GetPaintManager().SendNotify(dialog.FindControl("checkbox_notip"), "click");
    EXPECT_TRUE(IsWindow(dialog.GetHWND())) << "the check box alone does not close the tip";
    // Posted rather than sent, so the close is handled after this callback has returned to the
    // modal loop.
    dialog.PostMessage(WM_CLOSE);
  });
  // The default "absent" comes back when the key does not exist, which separates an unwritten
  // setting from a stored false.
  std::string stored = "absent";
  host_.config().GetConfigString("localmusiclib", "istiprecotip", stored, "absent");
  EXPECT_EQ(stored, "absent");
}

TEST_F(RecoTipDialogTest, ChannelOpensTheTipOnlyForAddedSongsUntilTurnedOff) {
  host_.LoadChannel();
  // No action is registered yet, so a tip opened for zero added songs would fail the test here.
  host_.local_music_events().ScanFinish(0);
  EXPECT_EQ(host_.pending_modal_actions(), 0);

  bool opened = false;
  host_.OnModal("RecoTipDialog", [&](CWindowWnd& window) {
    opened = true;
    auto& dialog = static_cast<CJxBaseDialog&>(window);
    dialog.Find<CCheckBoxUI>("checkbox_notip")->SetCheck(true);
    TestHost::ClickIn(dialog, "button_Close");
  });
  host_.local_music_events().ScanFinish(5);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(NoTipStored());

  // With nothing scripted, a tip that opened would fail the test.
  host_.local_music_events().ScanFinish(5);
  host_.UnloadChannel();
}

}  // namespace
