/*
 * Checks menu lookup, the filtering of the command a tracked menu answers, and the timed hiding of
 * the balloon, with no user and no waiting. A scripted backend gives the answer a user would pick,
 * and a manual clock moves the time. The menu backend and the balloon object outlive a single
 * test, so tests that change them must restore or reset them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../support/BallonWndTestApi.h"
#include "os/Clock.h"
#include "os/UiLoop.h"
#include "ui/BallonWnd.h"
#include "ui/Menu.h"

namespace {

// Answers at once with a fixed command and records how many top-level items it was given and
// where.
class PickingBackend : public ui::MenuBackend {
 public:
  explicit PickingBackend(int answer) : answer_(answer) {}
  int TrackPopupMenu(const CMenuUI& menu, HWND owner, POINT screen_point) override {
    shown = menu.Items().size();
    point = screen_point;
    return answer_;
  }
  size_t shown = 0;
  POINT point;

 private:
  int answer_;
};

// Four top-level positions: 0 a command, 1 the submenu, 2 a separator, 3 a disabled command.
CMenuUI BuildMenu() {
  CMenuUI menu;
  menu.AddItem(45000, "播放");
  JxMenuItem& sub = menu.AddSubMenu("添加到播放列表");
  // The submenu is filled before anything else is added to the menu, so the reference is not used
  // after a later add.
  sub.SubItems().emplace_back(45007, "新建播放列表");
  sub.SubItems().push_back(JxMenuItem::Separator());
  sub.SubItems().emplace_back(48000, "我的收藏");
  menu.AddSeparator();
  menu.AddItem(45001, "打开文件所在目录").SetEnabled(false);
  return menu;
}

TEST(MenuTest, PositionsCountSeparatorsAndFindSearchesSubmenus) {
  CMenuUI menu = BuildMenu();
  ASSERT_NE(menu.ItemAt(2), nullptr);
  EXPECT_TRUE(menu.ItemAt(2)->IsSeparator());
  EXPECT_EQ(menu.ItemAt(3)->GetText(), "打开文件所在目录");
  EXPECT_EQ(menu.ItemAt(4), nullptr);
  ASSERT_NE(menu.FindItem(48000), nullptr);
  EXPECT_EQ(menu.FindItem(48000)->GetText(), "我的收藏");
  EXPECT_EQ(menu.FindItem(0), nullptr) << "separators and submenus have no command";
}

TEST(MenuTest, TrackingAnswersOnlyEnabledCommandsOfTheMenu) {
  struct Case {
    int backend_answer;
    int expected;
  };
  // The backend's answer is checked against the menu: 48000 is accepted from inside the submenu,
  // while the disabled 45001 and the unknown 777 become 0, the same as a dismissal.
  for (Case c : {Case{48000, 48000}, Case{45001, 0}, Case{777, 0}, Case{0, 0}}) {
    CMenuUI menu = BuildMenu();
    PickingBackend backend(c.backend_answer);
    ui::MenuBackend* previous = ui::SetMenuBackend(&backend);
    EXPECT_EQ(menu.TrackPopupMenu(nullptr, POINT{5, 6}), c.expected) << c.backend_answer;
    EXPECT_EQ(backend.shown, 4u);
    EXPECT_EQ(backend.point, (POINT{5, 6}));
    // backend dies with this loop pass, and the default-backend test needs the built-in one in
    // place.
    ui::SetMenuBackend(previous);
  }
}

TEST(MenuTest, DefaultBackendDismisses) {
  CMenuUI menu = BuildMenu();
  testing::internal::CaptureStderr();
  EXPECT_EQ(menu.TrackPopupMenu(nullptr, POINT{}), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("menu"), std::string::npos);
}

TEST(BallonWndTest, HidesAfterTheDurationAndANewBalloonReplacesThePendingHide) {
  os::UiLoop loop(std::make_unique<os::ManualClock>());
  CBallonWnd* ballon = CBallonWnd::GetBallon();
  BallonWndTestApi(ballon).Reset();

  // The first hide would be due at 3000 ms. The second call at 2000 ms moves it to 5000, so the
  // balloon is still up at 4000 and gone at 5000.
  ballon->ShowBallon("以后可到下载设置中重新设置", " ", POINT{25, 12}, false, 3000, 0, nullptr);
  loop.AdvanceBy(std::chrono::milliseconds(2000));
  ballon->ShowBallon("second", "title", POINT{1, 2}, false, 3000, 0, nullptr);
  loop.AdvanceBy(std::chrono::milliseconds(2000));
  EXPECT_TRUE(ballon->IsShown()) << "the first hide was replaced";
  EXPECT_EQ(ballon->GetBody(), "second");
  EXPECT_EQ(BallonWndTestApi(ballon).GetShowCount(), 2);

  loop.AdvanceBy(std::chrono::milliseconds(1000));
  EXPECT_FALSE(ballon->IsShown());
  BallonWndTestApi(ballon).Reset();
}

}  // namespace
