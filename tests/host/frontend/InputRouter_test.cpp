/*
 * Feeds the router JSON messages as a browser tab sends them and checks what reaches the toolkit's
 * windows. OnMouse, OnKey and OnText find their target by the window id in "win" and turn
 * coordinates and key names into toolkit input; the results show in the dialog's counters and in
 * its controls. What the router tells the tab, here tool tips, is read back from the fake link.
 * Nothing waits for real time, as the loop's clock is a manual one.
 */
#include "InputRouter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FakeClientLink.h"
#include "SkinnedDialog.h"
#include "ToolkitWindows.h"
#include "os/UiLoop.h"
#include "ui/Combo.h"
#include "ui/ComboWnd.h"
#include "ui/Container.h"
#include "ui/Control.h"

namespace frontend {
namespace {

// A dialog of another window class, run modally over the fixture's dialog to block it.
class BlockingDialog : public SkinnedDialog {
 public:
  std::string GetWindowClassName() const override { return "BlockingDialog"; }
};

class InputRouterTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(skin_.Show(dialog_)); }

  // Sends the move, press and release of a real click to the middle of the button, e.g. x = 60 for
  // edges 20 and 100. The position is read each time, so it follows the layout.
  void ClickOk() {
    const RECT ok = dialog_.FindControl("button_ok")->GetPos();
    const int x = (ok.left + ok.right) / 2;
    const int y = (ok.top + ok.bottom) / 2;
    for (const char* kind : {"move", "down", "up"}) {
      router_.OnMouse({{"t", "mouse"}, {"win", Win()}, {"kind", kind}, {"x", x}, {"y", y}});
    }
  }
  int Win() const { return WindowId(dialog_.GetHWND()); }

  os::UiLoop loop_{std::make_unique<os::ManualClock>()};
  FakeClientLink link_;
  InputRouter router_{&link_};
  SkinFolder skin_;
  SkinnedDialog dialog_;
};

TEST_F(InputRouterTest, APressAndReleaseClickTheControl) {
  ClickOk();
  EXPECT_EQ(dialog_.clicks, 1);
}

TEST_F(InputRouterTest, InputToABlockedWindowIsDropped) {
  BlockingDialog modal;
  modal.SetSkinFile(skin_.SkinFile());
  // ShowModalDlg returns only when the modal run is over, so the click on the blocked dialog has
  // to come from inside it. Closing the dialog here is what ends the run.
  loop_.SetModalIdleHandler([&](HWND, const std::string&) {
    ClickOk();
    modal.Close();
    return true;
  });
  modal.ShowModalDlg(dialog_.GetHWND(), true);
  EXPECT_EQ(dialog_.clicks, 0);
  ClickOk();
  EXPECT_EQ(dialog_.clicks, 1) << "heard again once the modal run ended";
}

TEST_F(InputRouterTest, TypedTextGoesToTheFocusedEdit) {
  CControlUI* edit = dialog_.FindControl("edit_name");
  const RECT pos = edit->GetPos();
  // A press alone gives the edit the focus, which the text needs, as OnText names a window but no
  // control.
  router_.OnMouse({{"win", Win()}, {"kind", "down"}, {"x", pos.left + 2}, {"y", pos.top + 2}});
  router_.OnText({{"win", Win()}, {"value", "周杰伦"}});
  EXPECT_EQ(edit->GetText(), "周杰伦");
  EXPECT_EQ(dialog_.typed, "周杰伦");
}

TEST_F(InputRouterTest, KeysReachTheWindowAndOnlyKnownOnes) {
  for (const char* key : {"Escape", "Delete", "Enter", "F13", ""}) {
    router_.OnKey({{"t", "key"}, {"win", Win()}, {"key", key}});
  }
  // Three of the five keys arrive, in the order sent, with Enter as code 13. "F13" and the empty
  // name are dropped.
  EXPECT_EQ(dialog_.keys, std::vector<int>({VK_ESCAPE, VK_DELETE, 13}));
}

TEST_F(InputRouterTest, CellEditorTextGoesBackAndEndsWithKillFocus) {
  CListUI* list = dialog_.FillSongList();
  ASSERT_NE(list, nullptr);
  list->GetItemEditor()->Open(0, 0);
  router_.OnText({{"win", Win()}, {"value", "后来"}});
  EXPECT_EQ(list->GetItemEditor()->GetText(), "后来");
  // Ends the edit as leaving the text box does: the dialog hears one kill-focus and the editor
  // closes. The repeated call below finds no open editor and must not notify again.
  router_.OnTextDone({{"win", Win()}});
  EXPECT_EQ(dialog_.editor_kill_focus, 1);
  EXPECT_FALSE(list->GetItemEditor()->IsOpen());
  router_.OnTextDone({{"win", Win()}});
  EXPECT_EQ(dialog_.editor_kill_focus, 1) << "a closed editor sends nothing";
}

TEST_F(InputRouterTest, EscapeDropsTheCellEditWithoutTakingIt) {
  CListUI* list = dialog_.FillSongList();
  ASSERT_NE(list, nullptr);
  list->GetItemEditor()->Open(1, 0);
  router_.OnText({{"win", Win()}, {"value", "不要"}});
  // The open editor takes Escape before the dialog does. It closes without a kill-focus, so the
  // late OnTextDone has nothing left to hand on.
  router_.OnKey({{"t", "key"}, {"win", Win()}, {"key", "Escape"}});
  EXPECT_FALSE(list->GetItemEditor()->IsOpen());
  router_.OnTextDone({{"win", Win()}});
  EXPECT_EQ(dialog_.editor_kill_focus, 0) << "the dropped text is not handed on";
  EXPECT_TRUE(dialog_.keys.empty()) << "the key was the editor's";
}

TEST_F(InputRouterTest, MalformedInputIsIgnored) {
  // In turn: no window, a window id that is a string, an unknown window, an unknown kind, and
  // coordinates that are not numbers. Each goes to all three handlers, so keys and text also meet
  // messages without their own fields.
  for (const nlohmann::json& message :
       {nlohmann::json{{"kind", "down"}}, nlohmann::json{{"win", "1"}, {"kind", "down"}},
        nlohmann::json{{"win", 424242}, {"kind", "down"}},
        nlohmann::json{{"win", Win()}, {"kind", "explode"}, {"x", 1}, {"y", 1}},
        nlohmann::json{{"win", Win()}, {"kind", "down"}, {"x", "a"}, {"y", nullptr}}}) {
    router_.OnMouse(message);
    router_.OnKey(message);
    router_.OnText(message);
  }
  EXPECT_EQ(dialog_.clicks, 0);
  EXPECT_TRUE(dialog_.keys.empty());
}

TEST_F(InputRouterTest, CoordinatesOutOfRangeAreClamped) {
  RECT window{};
  GetWindowRect(dialog_.GetHWND(), &window);
  struct Case {
    // Kept as JSON, since the cases mix integers, a 64-bit value and doubles; 1e300 fits no
    // integer type, and converting it unclamped would be undefined behaviour.
    nlohmann::json x, y;
    POINT cursor;
  };
  // Window coordinates are cut to 1048576 either way before the window's corner is added: with a
  // left edge of 10, x = 2147483647 puts the cursor at 1048586.
  for (const Case& c : std::vector<Case>{
           {2147483647, 2147483647, {window.left + 1048576, window.top + 1048576}},
           {-2147483648.0, 1e300, {window.left - 1048576, window.top + 1048576}},
           {-1e300, 9223372036854775807LL, {window.left - 1048576, window.top + 1048576}}}) {
    for (const char* kind : {"move", "down", "up", "wheel"}) {
      router_.OnMouse({{"win", Win()}, {"kind", kind}, {"x", c.x}, {"y", c.y}, {"dy", c.y}});
    }
    EXPECT_EQ(GetCursorPos().x, c.cursor.x) << c.x;
    EXPECT_EQ(GetCursorPos().y, c.cursor.y) << c.y;
  }
  EXPECT_EQ(dialog_.clicks, 0);
}

TEST_F(InputRouterTest, HoverTellsTheToolTipOnce) {
  CControlUI* ok = dialog_.FindControl("button_ok");
  ok->SetToolTip("确认设置");
  const RECT pos = ok->GetPos();
  // The pointer moves over x + 2, + 3 and + 4, all inside one button, so the tip is told on
  // entering and not per move.
  for (int i = 0; i < 3; ++i) {
    router_.OnMouse(
        {{"win", Win()}, {"kind", "move"}, {"x", pos.left + 2 + i}, {"y", pos.top + 2}});
  }
  ASSERT_EQ(link_.Of("tooltip").size(), 1u);
  EXPECT_EQ(link_.Of("tooltip")[0]["text"], "确认设置");
}

TEST_F(InputRouterTest, TheWheelAndTheArrowsStepAFocusedComboAndAPressElsewhereClosesItsDropDown) {
  auto* root = dialog_.Find<CContainerUI>("root");
  ASSERT_TRUE(root);
  // The container takes ownership; the returned pointer is only borrowed and stays usable while
  // the root lives.
  auto* combo = root->Add(std::make_unique<CComboUI>());
  combo->SetFixedHeight(24);
  for (const char* text : {"0时", "1时", "2时", "3时"}) combo->AddItem(text);
  combo->SelectItem(0, false);
  const RECT pos = combo->GetPos();
  ASSERT_GT(RectHeight(pos), 0);
  const int x = pos.left + 5;
  const int y = pos.top + 5;
  auto mouse = [&](const char* kind, int win, int px, int py, int dy = 0) {
    router_.OnMouse({{"win", win}, {"kind", kind}, {"x", px}, {"y", py}, {"dy", dy}});
  };

  // A later delta of -120 steps from 2 to 1, so +120 would step 0 to 1 if the wheel were heard
  // without the focus.
  mouse("wheel", Win(), x, y, 120);
  EXPECT_EQ(combo->GetCurSel(), 0) << "the wheel steps a combo that has the focus only";
  mouse("down", Win(), x, y);
  mouse("up", Win(), x, y);
  ASSERT_TRUE(combo->IsDropDownOpen());
  CComboWnd* drop_down = combo->GetDropDown();
  // The open drop-down is a window with an id of its own, and the tab addresses its keys to that
  // id.
  const int drop_win = WindowId(drop_down->GetHWND());
  router_.OnKey({{"win", drop_win}, {"key", "ArrowDown"}});
  router_.OnKey({{"win", drop_win}, {"key", "ArrowDown"}});
  EXPECT_EQ(combo->GetCurSel(), 2) << "the arrows step in the open drop-down";
  router_.OnKey({{"win", drop_win}, {"key", "Escape"}});
  EXPECT_FALSE(combo->IsDropDownOpen());
  EXPECT_TRUE(dialog_.keys.empty()) << "the drop-down's Escape does not reach the dialog";

  // Closing by Escape kept choice 2 and left the focus on the combo, so the wheel and the arrow
  // now step the closed combo, 2 to 1 to 0.
  mouse("wheel", Win(), x, y, -120);
  EXPECT_EQ(combo->GetCurSel(), 1);
  router_.OnKey({{"win", Win()}, {"key", "ArrowUp"}});
  EXPECT_EQ(combo->GetCurSel(), 0);

  mouse("down", Win(), x, y);
  mouse("up", Win(), x, y);
  ASSERT_TRUE(combo->IsDropDownOpen());
  const RECT ok = dialog_.FindControl("button_ok")->GetPos();
  mouse("down", Win(), ok.left + 2, ok.top + 2);
  EXPECT_FALSE(combo->IsDropDownOpen()) << "a press elsewhere closes the drop-down";
  EXPECT_EQ(combo->GetCurSel(), 0);
}

// Changes the button's tool tip when it is clicked, at once or in a task the
// click posts, as a row's pause button does once its task has paused.
class ToolTipChanger : public INotifyUI {
 public:
  ToolTipChanger(CControlUI* button, bool posted) : button_(button), posted_(posted) {}
  void Notify(TNotifyUI& msg) override {
    if (msg.sType != "click" || msg.pSender != button_) return;
    if (!posted_) {
      button_->SetToolTip("开始下载");
      return;
    }
    // The task runs after the click has been handled and uses this object, so the loop must run to
    // idle before the changer goes away.
    os::UiLoop::Current()->PostTask([this] { button_->SetToolTip("开始下载"); });
  }

 private:
  CControlUI* button_;
  bool posted_;
};

TEST_F(InputRouterTest, TheShownToolTipFollowsItsTextAfterAClick) {
  for (bool posted : {false, true}) {
    SCOPED_TRACE(posted ? "changed in a posted task" : "changed by the click");
    // The link keeps what the first round sent, which would spoil the count of the second.
    link_.sent.clear();
    CControlUI* ok = dialog_.FindControl("button_ok");
    ok->SetToolTip("暂停下载");
    ToolTipChanger changer(ok, posted);
    dialog_.GetPaintManager().AddNotifier(&changer);
    ClickOk();
    loop_.RunUntilIdle();
    // The changer is local to this round, so the paint manager must let go of it before it is
    // destroyed.
    dialog_.GetPaintManager().RemoveNotifier(&changer);

    const std::vector<nlohmann::json> tips = link_.Of("tooltip");
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.front()["text"], "暂停下载");
    EXPECT_EQ(tips.back()["text"], "开始下载");
    EXPECT_EQ(tips.back()["win"], Win());
    // One tip comes from the hover in ClickOk and one from the changed text, with no further mouse
    // move to prompt it.
    EXPECT_EQ(tips.size(), 2u) << "each text is told once";
    // The next check starts from the old text again.
    const RECT elsewhere = dialog_.FindControl("edit_name")->GetPos();
    // Leaving the button ends the hover, so the next round's move counts as entering it anew.
    router_.OnMouse({{"win", Win()}, {"kind", "move"}, {"x", elsewhere.left + 1},
                     {"y", elsewhere.top + 1}});
  }
}

}  // namespace
}  // namespace frontend
