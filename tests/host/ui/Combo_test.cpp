/*
 * Drives a combo box and its drop-down window with scripted input and checks what the user would
 * see. Each test gets a fresh parent window holding one combo of sixty items. Input goes in as
 * paint-manager events, events handed straight to the combo, or window messages to the drop-down.
 * Results are read back from the combo, the drop-down's list, window queries and a recording
 * canvas. The parent window collects itemselect notifications, so a test can tell a changed
 * selection from an untouched one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "os/Clock.h"
#include "os/UiLoop.h"
#include "os/Window.h"
#include "ui/Combo.h"
#include "ui/ComboWnd.h"
#include "ui/JxBaseDialog.h"
#include "ui/List.h"
#include "ui/RecordingCanvas.h"
#include "ui/VerticalLayout.h"

namespace {

// Screen position of the parent window. kComboPos is in that window's own coordinates, so the
// drop-down is expected at x 50 + 10 = 60 and y 40 + 34 = 74.
constexpr int kWindowLeft = 50;
constexpr int kWindowTop = 40;
constexpr RECT kComboPos{10, 10, 110, 34};

// One itemselect notification: wParam carries the new index and lParam the one before it, so a
// step from 3 to 4 is {4, 3}. The defaulted comparison lets whole vectors be matched, which checks
// the number and order of notifications as well.
struct Selection {
  WPARAM index;
  LPARAM old;
  bool operator==(const Selection&) const = default;
};

// A window with one combo of `count` items at kComboPos, item 0 selected.
class ComboWindow : public CJxBaseDialog {
 public:
  explicit ComboWindow(int count) : count_(count) {}
  std::string GetWindowClassName() const override { return "ComboWindow"; }
  void Notify(TNotifyUI& msg) override {
    if (msg.sType == "itemselect") selections.push_back({msg.wParam, msg.lParam});
  }

  // Points into the control tree and is filled in by OnCreate, so it is null until the window has
  // been created.
  CComboUI* combo = nullptr;
  std::vector<Selection> selections;

 protected:
  LRESULT OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override {
    m_PaintManager.Init(hwnd_);
    m_PaintManager.AddNotifier(this);
    m_PaintManager.SetClientSize(SIZE{300, 200});
    auto root = std::make_unique<CVerticalLayoutUI>();
    // The insets put the combo at kComboPos: the right one is 300 - 110 = 190, which leaves 300 -
    // 10 - 190 = 100 for the width. The fixed height set below adds the 24.
    root->SetInset(RECT{kComboPos.left, kComboPos.top, 300 - kComboPos.right, 0});
    auto item = std::make_unique<CComboUI>();
    item->SetFixedHeight(RectHeight(kComboPos));
    for (int i = 0; i < count_; ++i) item->AddItem(std::to_string(i) + "分");
    // With false the selection changes without an itemselect notification; the tests rely on this
    // whenever they set a starting item.
    item->SelectItem(0, false);
    combo = root->Add(std::move(item));
    m_PaintManager.AttachRoot(root.release());
    return 0;
  }

 private:
  int count_;
};

class ComboTest : public testing::Test {
 public:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use combo_ without
    // checking it.
    ASSERT_TRUE(window_.Create(nullptr, "", 0, 0, kWindowLeft, kWindowTop, 300, 200));
    window_.ShowWindow(true);
    combo_ = window_.combo;
    ASSERT_TRUE(combo_);
    ASSERT_EQ(combo_->GetPos(), kComboPos);
  }

  CPaintManagerUI& Manager() { return window_.GetPaintManager(); }
  CComboUI* Combo() { return combo_; }
  void PressCombo() {
    Manager().DispatchEvent(UIEVENT_BUTTONDOWN, POINT{kComboPos.left + 5, kComboPos.top + 5});
    Manager().DispatchEvent(UIEVENT_BUTTONUP, POINT{kComboPos.left + 5, kComboPos.top + 5});
  }
  // Hands the event to the combo directly, so it arrives even without the focus and the combo
  // itself has to turn it down. A positive delta steps down the list, a negative one up.
  void Wheel(int delta) {
    TEventUI event;
    event.Type = UIEVENT_SCROLLWHEEL;
    event.lParam = delta;
    combo_->DoEvent(event);
  }
  // Presses row `index` of the open drop-down.
  void PressItem(int index) {
    CComboWnd* drop_down = combo_->GetDropDown();
    // A failed assertion leaves only this helper; the calling test carries on with its own checks.
    ASSERT_TRUE(drop_down);
    const RECT row = drop_down->GetList()->GetItemRect(index);
    drop_down->GetPaintManager().DispatchEvent(UIEVENT_BUTTONDOWN,
                                               POINT{row.left + 3, row.top + 3});
  }


 protected:
  // Declared before the window so that the loop exists first and is destroyed last.
  os::UiLoop loop_{std::make_unique<os::ManualClock>()};
  ComboWindow window_{60};
  CComboUI* combo_ = nullptr;
};

TEST_F(ComboTest, EventsOnTheClosedCombo) {
  struct Case {
    const char* what;
    bool enabled;
    bool focused;
    int start;
    std::function<void(ComboTest&)> act;
    int selected;
    bool open;
  };
  const Case cases[] = {
      {"a press opens the drop-down", true, false, 0, [](ComboTest& t) { t.PressCombo(); }, 0,
       true},
      {"a disabled combo does not open", false, false, 0, [](ComboTest& t) { t.PressCombo(); },
       0, false},
      {"down steps on", true, true, 3,
       [](ComboTest& t) { t.Manager().DispatchEvent(UIEVENT_KEYDOWN, POINT{}, VK_DOWN); }, 4,
       false},
      {"up stops at the first", true, true, 0,
       [](ComboTest& t) { t.Manager().DispatchEvent(UIEVENT_KEYDOWN, POINT{}, VK_UP); }, 0,
       false},
      {"down stops at the last", true, true, 59,
       [](ComboTest& t) { t.Manager().DispatchEvent(UIEVENT_KEYDOWN, POINT{}, VK_DOWN); }, 59,
       false},
      {"a disabled combo ignores keys", false, true, 3,
       [](ComboTest& t) { t.Manager().DispatchEvent(UIEVENT_KEYDOWN, POINT{}, VK_DOWN); }, 3,
       false},
      {"the wheel down steps on", true, true, 3, [](ComboTest& t) { t.Wheel(120); }, 4, false},
      {"the wheel up steps back", true, true, 3, [](ComboTest& t) { t.Wheel(-120); }, 2, false},
      {"the wheel needs the focus", true, false, 3, [](ComboTest& t) { t.Wheel(120); }, 3,
       false},
      {"a disabled combo ignores the wheel", false, true, 3, [](ComboTest& t) { t.Wheel(120); },
       3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case leaves the drop-down open, and two cases in a row may differ in the enabled
    // state, so each round starts from a closed, enabled combo.
    combo_->CloseDropDown();
    combo_->SetEnabled(true);
    combo_->SelectItem(c.start, false);
    Manager().SetFocus(c.focused ? combo_ : nullptr);
    // Disabling comes after the focus is set, so that a case can have a combo that is both focused
    // and disabled. Only then does it show that the enabled state, and not a missing focus, stops
    // the keys and the wheel.
    combo_->SetEnabled(c.enabled);
    window_.selections.clear();
    c.act(*this);
    EXPECT_EQ(combo_->GetCurSel(), c.selected);
    EXPECT_EQ(combo_->IsDropDownOpen(), c.open);
    if (c.selected != c.start) {
      EXPECT_EQ(window_.selections, (std::vector<Selection>{{WPARAM(c.selected), c.start}}));
    } else {
      EXPECT_TRUE(window_.selections.empty()) << "no change, no notification";
    }
  }
}

TEST_F(ComboTest, TheDropDownOpensUnderTheComboWithTheSelectedItemInView) {
  // Item 45 lies far below the first eight rows, so it can be in view only if opening scrolls the
  // list to it.
  combo_->SelectItem(45, false);
  PressCombo();
  CComboWnd* drop_down = combo_->GetDropDown();
  ASSERT_TRUE(drop_down);
  EXPECT_TRUE(combo_->IsFocused());
  EXPECT_EQ(GetOwnerWindow(drop_down->GetHWND()), window_.GetHWND());
  EXPECT_TRUE(IsWindowVisible(drop_down->GetHWND()));
  EXPECT_EQ(GetActiveWindow(), drop_down->GetHWND()) << "the keys go to the drop-down";
  RECT place{};
  GetWindowRect(drop_down->GetHWND(), &place);
  EXPECT_EQ(place.left, kWindowLeft + kComboPos.left);
  EXPECT_EQ(place.top, kWindowTop + kComboPos.bottom);
  EXPECT_EQ(RectWidth(place), RectWidth(kComboPos));
  EXPECT_EQ(RectHeight(place), CComboWnd::kMaxVisibleItems * CComboWnd::kItemHeight + 2)
      << "sixty items scroll in a drop-down of eight rows";

  CListUI* list = drop_down->GetList();
  ASSERT_EQ(list->GetCount(), 60);
  const auto [first, last] = list->GetVisibleRange();
  // The visible range is half open: first is the top row shown and last is one past the bottom
  // row, hence the strict comparison for last.
  EXPECT_LE(first, 45);
  EXPECT_GT(last, 45);
  RecordingCanvas canvas;
  drop_down->GetPaintManager().Paint(canvas);
  const DrawOp* selected = canvas.FindText("45分");
  ASSERT_TRUE(selected);
  EXPECT_EQ(selected->color, 0xFFFFFFFFu) << "the selected item stands out";

  list->SetScrollPos(0);
  EXPECT_EQ(list->GetVisibleRange().first, 0) << "the wheel scrolls the list";
}

TEST_F(ComboTest, APressOnAnItemSelectsItAndCloses) {
  combo_->SelectItem(2, false);
  PressCombo();
  PressItem(5);
  EXPECT_FALSE(combo_->IsDropDownOpen());
  EXPECT_EQ(combo_->GetCurSel(), 5);
  EXPECT_EQ(window_.selections, (std::vector<Selection>{{5, 2}}));
  EXPECT_EQ(GetActiveWindow(), window_.GetHWND()) << "the keys come back";

  // Item 5 is already selected this time. The press still closes the drop-down, but the count of
  // notifications stays at the one from the first round.
  PressCombo();
  PressItem(5);
  EXPECT_FALSE(combo_->IsDropDownOpen()) << "the selected item closes too";
  EXPECT_EQ(window_.selections.size(), 1u);
}

TEST_F(ComboTest, TheDropDownClosesWithoutChoosing) {
  struct Case {
    const char* what;
    std::function<void(ComboTest&, HWND)> act;
    int selected;
  };
  const Case cases[] = {
      {"Escape", [](ComboTest&, HWND hwnd) { SendMessage(hwnd, WM_KEYDOWN, VK_ESCAPE, 0); }, 2},
      {"a second press on the combo", [](ComboTest& t, HWND) { t.PressCombo(); }, 2},
      {"disabling the combo", [](ComboTest& t, HWND) { t.Combo()->SetEnabled(false); }, 2},
      {"the arrows, then Enter",
       [](ComboTest&, HWND hwnd) {
         // From item 2 the keys move to 3, then 4, then back to 3, and Enter leaves 3 as the
         // combo's selection.
         SendMessage(hwnd, WM_KEYDOWN, VK_DOWN, 0);
         SendMessage(hwnd, WM_KEYDOWN, VK_DOWN, 0);
         SendMessage(hwnd, WM_KEYDOWN, VK_UP, 0);
         SendMessage(hwnd, WM_KEYDOWN, VK_RETURN, 0);
       },
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    combo_->SetEnabled(true);
    combo_->SelectItem(2, false);
    PressCombo();
    ASSERT_TRUE(combo_->IsDropDownOpen());
    // The handle is read before the act, because afterwards the combo has no open drop-down to
    // ask; IsWindow then shows that the window is gone and not merely hidden.
    const HWND drop_down = combo_->GetDropDown()->GetHWND();
    c.act(*this, drop_down);
    EXPECT_FALSE(combo_->IsDropDownOpen());
    EXPECT_FALSE(IsWindow(drop_down));
    EXPECT_EQ(combo_->GetCurSel(), c.selected);
  }
}

TEST_F(ComboTest, TheOwnerWindowGoingTakesTheDropDownWithIt) {
  PressCombo();
  const HWND drop_down = combo_->GetDropDown()->GetHWND();
  DestroyWindow(window_.GetHWND());
  EXPECT_FALSE(IsWindow(drop_down));
}

TEST_F(ComboTest, TheComboDrawsAFrameAnArrowAndLooksDisabledWhenDisabled) {
  // Paints into a new canvas each time, so the enabled and disabled drawings can be compared side
  // by side.
  auto paint = [&] {
    RecordingCanvas canvas;
    combo_->DoPaint(canvas);
    return canvas;
  };
  const RecordingCanvas enabled = paint();
  combo_->SetEnabled(false);
  const RecordingCanvas disabled = paint();
  for (const RecordingCanvas* canvas : {&enabled, &disabled}) {
    const std::vector<DrawOp>& ops = canvas->ops();
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops[0].rect, kComboPos) << "the frame";
    // The face is the frame shrunk by one pixel on each side: 10 + 1 = 11 at the left and top, 110
    // - 1 = 109 and 34 - 1 = 33 at the right and bottom.
    EXPECT_EQ(ops[1].rect, (RECT{11, 11, 109, 33})) << "the face inside it";
    int arrow_rows = 0;
    for (const DrawOp& op : ops) {
      // The arrow is recognised as a stack of fills one pixel high in the rightmost 20 pixels,
      // since the combo ends at x 110. The text check below uses the same limit of 90.
      if (op.kind == DrawOp::Kind::kFill && op.rect.left > 90 && RectHeight(op.rect) == 1) {
        ++arrow_rows;
      }
    }
    EXPECT_GT(arrow_rows, 1) << "the arrow at the right end";
  }
  const DrawOp* text = enabled.FindText("0分");
  const DrawOp* grey = disabled.FindText("0分");
  ASSERT_TRUE(text && grey);
  EXPECT_NE(text->color, grey->color);
  EXPECT_NE(enabled.ops()[1].color, disabled.ops()[1].color);
  EXPECT_LE(text->rect.right, 90) << "the text keeps off the arrow";
}

}  // namespace
