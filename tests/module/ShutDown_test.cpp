/*
 * Follows a planned shutdown from the settings dialog through the plan timer to the countdown tip,
 * and across a restart. The dialog stores the plan (0 none, 1 at a time, 2 when downloads finish)
 * and its moment, sends a code to "moddownloadobserver" and arms a timer on the main window for a
 * timed plan. That timer asks for the countdown with code 2 thirty seconds ahead, and leaving the
 * countdown clears the stored plan. Time stands still unless a test moves it: SetWallSeconds sets
 * the clock and AdvanceBy lets timers run, so the clock has to be set before a plan is applied or
 * restored.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "channel/DownloadChannel.h"
#include "notices/ShutDownSettingDialog.h"
#include "notices/ShutDownTipDialog.h"
#include "ShutDownTipDialogTestApi.h"
#include "TestHost.h"
#include "os/Window.h"
#include "ui/Combo.h"
#include "ui/ComboWnd.h"
#include "ui/List.h"
#include "ui/Option.h"
#include "ui/RecordingCanvas.h"

namespace {

// Opens a dialog without a modal run, so that the test drives it and the
// clock itself.
void Show(CJxBaseDialog& dialog) {
  dialog.Create(nullptr, "", 0, 0, 0, 0, 0, 0);
  dialog.ShowWindow(true, true);
}

using std::chrono::milliseconds;
using std::chrono::seconds;

// 2025-12-22 00:00:00 UTC; the test host runs in UTC.
constexpr std::int64_t kMidnight = 1766361600;
// Larger than 2147483647, the highest signed 32-bit value, so a moment cut to 32 bits anywhere on
// the way fails the tests.
constexpr std::int64_t kAfter2038 = 2200000000;

// For example, At(10, 0, 0) is kMidnight + 36000.
std::int64_t At(int hour, int minute, int second) {
  return kMidnight + (hour * 60 + minute) * 60 + second;
}

class ShutDownTest : public ::testing::Test {
 protected:
  ShutDownTest() { probe_ = &host_.Probe("moddownloadobserver"); }
  // The plan timer hangs on the main window and outlives the dialog that armed it, so it is killed
  // here while host_ still exists.
  ~ShutDownTest() override { CShutDownSettingDialog::KillPlanTimer(); }

  void StorePlan(int plan, std::int64_t planned_time) {
    host_.config().SetConfigLong("Setting", "ShowDownType", plan);
    host_.config().SetConfigLong("Setting", "TimingShutDownTime", planned_time);
  }
  int StoredPlan() {
    // Starts at -1 because 0 is a real value, meaning no plan.
    int plan = -1;
    host_.config().GetConfigLong("Setting", "ShowDownType", plan, -1);
    return plan;
  }
  std::int64_t StoredTime() {
    std::int64_t planned = -1;
    host_.config().QueryConfigLong("Setting", "TimingShutDownTime", planned);
    return planned;
  }
  // The shutdown codes that reached "moddownloadobserver", in order.
  std::vector<int> Codes() {
    std::vector<int> codes;
    for (const ProbedMessage& message : probe_->WithId(download_events::ShutDownNotify.id)) {
      const auto* code = message.args.empty() ? nullptr : message.args[0].As<ShutDownNotifyCode>();
      // A message without a readable code is kept as -1, so it breaks the comparison instead of
      // vanishing from the list.
      codes.push_back(code ? *code : -1);
    }
    return codes;
  }
  bool PlanTimerArmed() {
    return HasTimerForTesting(host_.main_frame().GetMainWnd(),
                              CShutDownSettingDialog::kPlanTimerId);
  }
  CComboUI* Combo(CJxBaseDialog& dialog, const std::string& name) {
    return dialog.Find<CComboUI>(name);
  }
  bool Selected(CJxBaseDialog& dialog, const std::string& name) {
    auto* option = dialog.Find<COptionUI>(name);
    return option && option->IsSelected();
  }

  TestHost host_;
  MessageProbe* probe_ = nullptr;
};

TEST_F(ShutDownTest, SettingsShowTheStoredPlanAndTime) {
  struct Case {
    int plan;
    std::int64_t planned_time;
    const char* option;
    int hour;
    int minute;
  };
  const Case cases[] = {
      {1, At(13, 25, 40), "option_timing", 13, 25},
      {2, 0, "option_downfinish", 0, 0},
      {0, 0, "option_setnull", 0, 0},
      {1, kAfter2038 + 3600 * 5 + 60 * 7, "option_timing", -1, -1},
  };
  // Seconds are not shown: 13:25:40 gives 13 and 25. The -1 entries mean that the expected values
  // are worked out below; kAfter2038 is 23:06:40 UTC, and 5 h 7 min later it is 04:13 on the next
  // day.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option + std::to_string(c.planned_time));
    StorePlan(c.plan, c.planned_time);
    CShutDownSettingDialog dialog;
    Show(dialog);
    CComboUI* hours = Combo(dialog, "combo_hour");
    CComboUI* minutes = Combo(dialog, "combo_minute");
    ASSERT_TRUE(hours && minutes);
    // One item per hour and per minute, so an item's index is the value itself. The other tests
    // rely on this when they call SelectItem with an hour or a minute.
    ASSERT_EQ(hours->GetItemCount(), 24);
    ASSERT_EQ(minutes->GetItemCount(), 60);
    EXPECT_EQ(hours->GetItemText(0), "0时");
    EXPECT_EQ(hours->GetItemText(23), "23时");
    EXPECT_EQ(minutes->GetItemText(59), "59分");
    if (c.hour >= 0) {
      EXPECT_EQ(hours->GetCurSel(), c.hour);
      EXPECT_EQ(minutes->GetCurSel(), c.minute);
    } else {
      // A moment after 2038 still names its own hour and minute.
      const time_t moment = static_cast<time_t>(c.planned_time);
      struct tm local {};
      localtime_r(&moment, &local);
      EXPECT_EQ(hours->GetCurSel(), local.tm_hour);
      EXPECT_EQ(minutes->GetCurSel(), local.tm_min);
    }
    EXPECT_EQ(hours->IsEnabled(), c.plan == 1);
    EXPECT_EQ(minutes->IsEnabled(), c.plan == 1);
    EXPECT_TRUE(Selected(dialog, c.option));
  }
}

TEST_F(ShutDownTest, ChoosingThePlanEnablesTheTimeOnlyForATimedPlan) {
  CShutDownSettingDialog dialog;
  Show(dialog);
  ASSERT_TRUE(TestHost::ClickIn(dialog, "option_timing"));
  EXPECT_TRUE(Combo(dialog, "combo_hour")->IsEnabled());
  ASSERT_TRUE(TestHost::ClickIn(dialog, "option_downfinish"));
  EXPECT_FALSE(Combo(dialog, "combo_hour")->IsEnabled());
  EXPECT_FALSE(Combo(dialog, "combo_minute")->IsEnabled());
}

TEST_F(ShutDownTest, ApplyPlansTheNextMomentAtLeastThirtySecondsAhead) {
  struct Case {
    const char* what;
    std::int64_t now;
    int hour;
    int minute;
    std::int64_t ahead;
  };
  // The plan is the next moment with that hour and minute at second 0, moved a day on when it is
  // less than thirty seconds ahead. From 9:59:50, 10:00 is 10 s away and becomes 86410 s; from
  // 10:00:20 it passed 20 s ago and becomes 86380 s. After 2038 the next midnight is 86400 - 83200
  // = 3200 s away.
  const Case cases[] = {
      {"later today", At(8, 0, 0), 10, 30, 2 * 3600 + 30 * 60},
      {"ten seconds ahead is tomorrow", At(9, 59, 50), 10, 0, 86400 + 10},
      {"the current minute is tomorrow", At(10, 0, 20), 10, 0, 86400 - 20},
      {"past is tomorrow", At(18, 0, 0), 6, 15, 12 * 3600 + 15 * 60},
      {"midnight 15 s ahead is a day later", At(23, 59, 45), 0, 0, 86400 + 15},
      {"after 2038", kAfter2038, 0, 0, 86400 - kAfter2038 % 86400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_.SetWallSeconds(c.now);
    // The probe keeps collecting across the cases, and exactly one code is expected from each.
    probe_->Clear();
    CShutDownSettingDialog dialog;
    Show(dialog);
    ASSERT_TRUE(TestHost::ClickIn(dialog, "option_timing"));
    Combo(dialog, "combo_hour")->SelectItem(c.hour);
    Combo(dialog, "combo_minute")->SelectItem(c.minute);
    ASSERT_TRUE(TestHost::ClickIn(dialog, "button_comfort"));
    // The dialog's closing is completed by the loop, so it has to run before the window is
    // checked.
    host_.RunUntilIdle();

    EXPECT_FALSE(IsWindow(dialog.GetHWND()));
    EXPECT_EQ(StoredPlan(), 1);
    EXPECT_EQ(StoredTime(), c.now + c.ahead);
    EXPECT_EQ(Codes(), std::vector<int>{1});
    EXPECT_TRUE(PlanTimerArmed());
  }
}

// Presses the combo, then its item `index` in the drop-down, scrolled into view.
void PickInDropDown(CJxBaseDialog& dialog, CComboUI* combo, int index) {
  const RECT pos = combo->GetPos();
  // Three pixels inside the corner, so that the press lands on the combo itself.
  const POINT at{pos.left + 3, pos.top + 3};
  dialog.GetPaintManager().DispatchEvent(UIEVENT_BUTTONDOWN, at);
  dialog.GetPaintManager().DispatchEvent(UIEVENT_BUTTONUP, at);
  CComboWnd* drop_down = combo->GetDropDown();
  // A disabled combo opens no list. The selection then stays as it was, and the caller checks
  // that.
  if (!drop_down) return;
  // Must come before GetItemRect: an item far down, such as minute 45, has to be scrolled into
  // view before its rectangle can be pressed.
  drop_down->GetList()->EnsureVisible(index);
  const RECT row = drop_down->GetList()->GetItemRect(index);
  // The press alone makes the choice and closes the list, so no release follows.
  drop_down->GetPaintManager().DispatchEvent(UIEVENT_BUTTONDOWN, POINT{row.left + 3, row.top + 3});
}

TEST_F(ShutDownTest, TheTimeIsPickedInTheCombosDropDowns) {
  host_.SetWallSeconds(At(8, 0, 0));
  StorePlan(0, 0);
  CShutDownSettingDialog dialog;
  Show(dialog);
  CComboUI* hours = Combo(dialog, "combo_hour");
  CComboUI* minutes = Combo(dialog, "combo_minute");
  ASSERT_TRUE(hours && minutes);
  // Plan 0 is stored, so the combos are disabled and this pick must change nothing.
  PickInDropDown(dialog, hours, 10);
  EXPECT_FALSE(hours->IsDropDownOpen()) << "no time without a timed plan";
  EXPECT_EQ(hours->GetCurSel(), 0);

  ASSERT_TRUE(TestHost::ClickIn(dialog, "option_timing"));
  PickInDropDown(dialog, hours, 10);
  PickInDropDown(dialog, minutes, 45);
  EXPECT_FALSE(hours->IsDropDownOpen() || minutes->IsDropDownOpen());
  EXPECT_EQ(hours->GetText(), "10时");
  EXPECT_EQ(minutes->GetText(), "45分");
  ASSERT_TRUE(TestHost::ClickIn(dialog, "button_comfort"));
  host_.RunUntilIdle();
  EXPECT_EQ(StoredPlan(), 1);
  EXPECT_EQ(StoredTime(), At(10, 45, 0));
}

TEST_F(ShutDownTest, PlanTimerAsksForTheCountdownThirtySecondsAhead) {
  // 10:00 is only ten seconds ahead and is therefore planned for tomorrow, 86410 s from now.
  host_.SetWallSeconds(At(9, 59, 50));
  CShutDownSettingDialog dialog;
  Show(dialog);
  ASSERT_TRUE(TestHost::ClickIn(dialog, "option_timing"));
  Combo(dialog, "combo_hour")->SelectItem(10);
  Combo(dialog, "combo_minute")->SelectItem(0);
  ASSERT_TRUE(TestHost::ClickIn(dialog, "button_comfort"));
  host_.RunUntilIdle();
  // Drops the code 1 that applying the plan has sent.
  probe_->Clear();

  // The timer is due 86410 - 30 = 86380 s from now. One millisecond short of that there must be no
  // code yet.
  host_.AdvanceBy(seconds(86410 - 30) - milliseconds(1));
  EXPECT_TRUE(Codes().empty());
  host_.AdvanceBy(milliseconds(1));
  EXPECT_EQ(Codes(), std::vector<int>{2});
  EXPECT_FALSE(PlanTimerArmed()) << "the plan timer fires once";
}

TEST_F(ShutDownTest, ApplyingAnotherPlanDropsTheTimeAndTheTimer) {
  host_.SetWallSeconds(At(8, 0, 0));
  StorePlan(1, At(10, 0, 0));
  // Arms the timer that belongs to the stored plan, so that its removal can be seen. The first
  // case takes it away, and the second starts from the plan 2 which the first has stored.
  ASSERT_TRUE(CShutDownSettingDialog::ArmPlanTimer(2 * 3600));
  struct Case {
    const char* option;
    int plan;
  };
  for (const Case c : {Case{"option_downfinish", 2}, Case{"option_setnull", 0}}) {
    SCOPED_TRACE(c.option);
    CShutDownSettingDialog dialog;
    Show(dialog);
    ASSERT_TRUE(TestHost::ClickIn(dialog, c.option));
    ASSERT_TRUE(TestHost::ClickIn(dialog, "button_comfort"));
    host_.RunUntilIdle();
    EXPECT_EQ(StoredPlan(), c.plan);
    EXPECT_EQ(StoredTime(), 0);
    EXPECT_FALSE(PlanTimerArmed());
  }
}

TEST_F(ShutDownTest, SettingsClosedWithoutApplyingChangeNothing) {
  StorePlan(2, 0);
  for (const std::string way : {"button_Close", "button_cancel", "escape"}) {
    SCOPED_TRACE(way);
    CShutDownSettingDialog dialog;
    Show(dialog);
    // Picks a plan other than the stored one, so a way out that applied the choice would leave 0
    // instead of 2.
    ASSERT_TRUE(TestHost::ClickIn(dialog, "option_setnull"));
    if (way == "escape") {
      SendMessage(dialog.GetHWND(), WM_KEYDOWN, VK_ESCAPE, 0);
    } else {
      ASSERT_TRUE(TestHost::ClickIn(dialog, way));
    }
    host_.RunUntilIdle();
    EXPECT_FALSE(IsWindow(dialog.GetHWND()));
    EXPECT_EQ(StoredPlan(), 2);
    EXPECT_TRUE(Codes().empty());
  }
}

TEST_F(ShutDownTest, CountdownRunsFromThirtyToZeroAndShutsDownASecondLater) {
  StorePlan(1, At(11, 0, 0));
  CShutDownTipDialog tip;
  Show(tip);
  EXPECT_TRUE(IsWindowTopmost(tip.GetHWND()));
  EXPECT_EQ(ShutDownTipDialogTestApi(tip).remaining_seconds(), 30);

  // Thirty steps bring the count from 30 to 0, and the tip must still be up with no shutdown
  // requested.
  host_.AdvanceBy(seconds(30));
  EXPECT_EQ(ShutDownTipDialogTestApi(tip).remaining_seconds(), 0);
  EXPECT_TRUE(IsWindow(tip.GetHWND()));
  EXPECT_TRUE(host_.os().shutdowns().empty());

  // The shutdown belongs to the step after zero, the thirty-first second.
  host_.AdvanceBy(seconds(1));
  EXPECT_EQ(host_.os().shutdowns(), std::vector<UINT>{5});
  EXPECT_FALSE(IsWindow(tip.GetHWND()));
  EXPECT_EQ(StoredPlan(), 0);
  EXPECT_EQ(StoredTime(), 0);
  EXPECT_EQ(Codes(), std::vector<int>{1});
}

TEST_F(ShutDownTest, WithoutTheShutdownRightTheCountdownStillEndsThePlan) {
  // The request for the shutdown is refused, yet the tip must close and clear the plan just as it
  // does when the request succeeds.
  host_.os().SetShutdownPrivilege(false);
  StorePlan(2, 0);
  CShutDownTipDialog tip;
  Show(tip);
  host_.AdvanceBy(seconds(31));
  EXPECT_TRUE(host_.os().shutdowns().empty());
  EXPECT_FALSE(IsWindow(tip.GetHWND()));
  EXPECT_EQ(StoredPlan(), 0);
}

TEST_F(ShutDownTest, CountdownDrawsOneSentenceWithTheNumberInBlue) {
  CShutDownTipDialog tip;
  Show(tip);
  // One second in, the number is 29, so the text must come from the running count and not from the
  // starting value of 30.
  host_.AdvanceBy(seconds(1));
  RecordingCanvas canvas;
  tip.GetPaintManager().Paint(canvas);

  const DrawOp* lead = canvas.FindText("Jx音乐将在");
  const DrawOp* number = canvas.FindText("29秒");
  const DrawOp* rest = canvas.FindText("后帮您自动关机，");
  const DrawOp* second = canvas.FindText("请做好其他程序的存档工作。");
  ASSERT_TRUE(lead && number && rest && second);
  // Inside the skin's inset of 16,8,16,8: the text keeps off the border.
  const RECT pos = tip.FindControl("layout_text1")->GetPos();
  const RECT area{pos.left + 16, pos.top + 8, pos.right - 16, pos.bottom - 8};
  EXPECT_EQ(lead->rect.left, area.left);
  EXPECT_EQ(lead->rect.top, area.top);
  EXPECT_EQ(second->rect.bottom, area.bottom);
  EXPECT_LE(lead->rect.right, area.right);
  // The first line is drawn in three pieces because the number has its own colour. Each piece must
  // start where the measured width of the one before it ends, or the sentence would show gaps or
  // overlaps.
  const int lead_width = canvas.MeasureText("Jx音乐将在", lead->font).cx;
  EXPECT_EQ(number->rect.left, lead->rect.left + lead_width);
  EXPECT_EQ(rest->rect.left, number->rect.left + canvas.MeasureText("29秒", number->font).cx);
  EXPECT_EQ(number->rect.top, lead->rect.top);
  EXPECT_EQ(rest->rect.top, lead->rect.top);
  EXPECT_GE(second->rect.top, lead->rect.bottom) << "the second line sits below";
  EXPECT_EQ(lead->color, 0xFF333333u);
  EXPECT_EQ(number->color, 0xFF0000CCu);
  EXPECT_EQ(rest->color, 0xFF000000u);
  EXPECT_EQ(second->color, 0xFF000000u);
  for (const DrawOp* op : {lead, number, rest, second}) {
    EXPECT_EQ(op->font, "Default.FontName");
    // Compares these three flags alone, so further format flags are allowed.
    EXPECT_EQ(op->format & (DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX),
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
}

TEST_F(ShutDownTest, EveryWayOutOfTheCountdownEndsThePlan) {
  struct Case {
    std::string way;
    bool closes;
    int shutdowns;
    std::vector<int> codes;
  };
  // The last column lists the codes in order: each way out reports 1, and button_reset sends a 0
  // after it.
  const Case cases[] = {
      {"button_Close", true, 0, {1}},
      {"button_cancel", true, 0, {1}},
      {"button_shutdown", true, 1, {1}},
      {"button_reset", true, 0, {1, 0}},
      {"escape", true, 0, {1}},
      // A click anywhere else stops the countdown but leaves the tip up.
      {"label_shutdowntiptitle", false, 0, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    StorePlan(1, At(11, 0, 0));
    probe_->Clear();
    // The host's list of shutdowns grows over the cases, so each case compares with the length it
    // started from.
    const size_t shutdowns_before = host_.os().shutdowns().size();
    CShutDownTipDialog tip;
    Show(tip);
    host_.AdvanceBy(seconds(5));
    if (c.way == "escape") {
      SendMessage(tip.GetHWND(), WM_KEYDOWN, VK_ESCAPE, 0);
    } else {
      // Sends the notification directly, so that a label can be the sender as well as a button.
      CControlUI* sender = tip.FindControl(c.way);
      ASSERT_TRUE(sender);
      tip.GetPaintManager().SendNotify(sender, "click");
    }
    // After five seconds 26 more would bring the shutdown, so sixty are enough to reveal a
    // countdown that was not stopped, also for the label that leaves the tip open.
    host_.AdvanceBy(seconds(60));
    EXPECT_EQ(IsWindow(tip.GetHWND()), !c.closes);
    EXPECT_EQ(host_.os().shutdowns().size() - shutdowns_before, static_cast<size_t>(c.shutdowns));
    EXPECT_EQ(StoredPlan(), 0);
    EXPECT_EQ(StoredTime(), 0);
    EXPECT_EQ(Codes(), c.codes);
  }
}

TEST_F(ShutDownTest, CaptionMaximizeDoesNotStopTheCountdown) {
  CShutDownTipDialog tip;
  Show(tip);
  SendMessage(tip.GetHWND(), WM_SYSCOMMAND, SC_MAXIMIZE_BY_CAPTION, 0);
  host_.AdvanceBy(seconds(3));
  // 30 - 3 = 27; a stopped countdown would still show 30.
  EXPECT_EQ(ShutDownTipDialogTestApi(tip).remaining_seconds(), 27);
}

// Each case starts its own host, as a restart does.
TEST(ShutDownRestoreTest, RestartRestoresAPlanStillAheadAndDropsOneTooClose) {
  struct Case {
    const char* what;
    std::int64_t now;
    std::int64_t ahead;
    bool stored_in_32_bits;
    bool kept;
  };
  // A plan is kept when there is still time for the thirty-second countdown. 300 s ahead is kept,
  // while 20 s ahead and a moment already past are dropped.
  const Case cases[] = {
      {"five minutes ahead", At(10, 0, 0), 300, false, true},
      {"written as a 32-bit value", At(10, 0, 0), 300, true, true},
      {"after 2038", kAfter2038, 300, false, true},
      {"twenty seconds ahead", At(10, 0, 0), 20, false, false},
      {"in the past", At(10, 0, 0), -600, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestHost host;
    MessageProbe& probe = host.Probe("moddownloadobserver");
    host.SetWallSeconds(c.now);
    host.config().SetConfigLong("Setting", "ShowDownType", 1);
    if (c.stored_in_32_bits) {
      // The cast keeps the value: this case lies in 2025, below the 32-bit limit.
      host.config().SetConfigInt("Setting", "TimingShutDownTime",
                                 static_cast<int>(c.now + c.ahead));
    } else {
      host.config().SetConfigLong("Setting", "TimingShutDownTime", c.now + c.ahead);
    }
    // Loading the channel restores the plan, so the clock and both settings have to be in place
    // before this call.
    host.LoadChannel();
    int plan = -1;
    host.config().GetConfigLong("Setting", "ShowDownType", plan, -1);
    EXPECT_EQ(plan, c.kept ? 1 : 0);
    if (!c.kept) {
      // Runs well past the 20 s case, so a timer armed for a dropped plan would have shown itself.
      host.AdvanceBy(seconds(600));
      EXPECT_TRUE(probe.WithId(download_events::ShutDownNotify.id).empty());
      continue;
    }
    // For 300 s ahead this stops one millisecond before 270 s, when the countdown is due.
    host.AdvanceBy(seconds(c.ahead - 30) - milliseconds(1));
    EXPECT_TRUE(probe.WithId(download_events::ShutDownNotify.id).empty());
    // The countdown that the request opens is cancelled at once.
    host.OnModal("ShutDownTipDialog", [](CWindowWnd& tip) {
      TestHost::ClickIn(static_cast<CJxBaseDialog&>(tip), "button_cancel");
    });
    // The timer fires in this last millisecond and the countdown opens within the call, so its
    // scripted action had to be registered beforehand.
    host.AdvanceBy(milliseconds(1));
    EXPECT_FALSE(probe.WithId(download_events::ShutDownNotify.id).empty());
    // The scripted action is used up when the dialog opens, so zero left proves that it did.
    EXPECT_EQ(host.pending_modal_actions(), 0) << "the countdown opened";
  }
}

TEST_F(ShutDownTest, ARestoredPlanChangedInTheSettingsNoLongerCountsDown) {
  host_.SetWallSeconds(At(10, 0, 0));
  StorePlan(1, At(10, 5, 0));
  host_.LoadChannel();
  // A new timed plan for 12:00 replaces the restored one for 10:05.
  CShutDownSettingDialog dialog;
  Show(dialog);
  ASSERT_TRUE(TestHost::ClickIn(dialog, "option_timing"));
  Combo(dialog, "combo_hour")->SelectItem(12);
  Combo(dialog, "combo_minute")->SelectItem(0);
  ASSERT_TRUE(TestHost::ClickIn(dialog, "button_comfort"));
  host_.RunUntilIdle();
  probe_->Clear();

  // Runs from 10:00 to 10:10, past the old 10:05 and its countdown but far short of the new 12:00.
  host_.AdvanceBy(seconds(600));
  EXPECT_TRUE(Codes().empty()) << "no countdown at the old time";
  EXPECT_EQ(StoredTime(), At(12, 0, 0));
}

TEST_F(ShutDownTest, ThePlanTimerCanBeKilledBeforeTheModuleGoes) {
  ASSERT_TRUE(CShutDownSettingDialog::ArmPlanTimer(600));
  EXPECT_TRUE(PlanTimerArmed());
  CShutDownSettingDialog::KillPlanTimer();
  EXPECT_FALSE(PlanTimerArmed());
  // Covers the whole 600 s that were armed, so a timer that survived would have sent its code by
  // now.
  host_.AdvanceBy(seconds(600));
  EXPECT_TRUE(Codes().empty());
}

}  // namespace
