/*
 * Sends window mode requests to a TrayArea as a browser tab would, then checks the main frame's
 * mode and visibility and the messages the tab gets back. The frame is a real window, made known
 * to the rest of the host through the data manager. The link is a fake that keeps what was sent,
 * and the loop runs on a manual clock, so time passes only when a test advances it.
 */
#include "TrayArea.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "FakeClientLink.h"
#include "SkinnedDialog.h"
#include "core/ConfigStore.h"
#include "core/DataManager.h"
#include "core/HostServices.h"
#include "core/MessageManager.h"
#include "frame/MainFrame.h"
#include "os/UiLoop.h"
#include "os/Window.h"

namespace frontend {
namespace {

class TrayAreaTest : public testing::Test {
 protected:
  void SetUp() override {
    // The host services refer to this fixture's members, so TearDown withdraws them before the
    // members are destroyed.
    core::InstallHostServices(&data_, &messages_, &config_);
    ASSERT_TRUE(frame_.Create(skin_.SkinFile(), RECT{0, 0, 300, 200}));
    data_.Register("IMainFrame", &frame_);
  }
  void TearDown() override {
    data_.Unregister("IMainFrame");
    core::RemoveHostServices();
  }

  // Takes JSON instead of a number so that a test can also send a mode of the wrong type.
  void Ask(const nlohmann::json& mode) { tray_.OnRequest({{"t", "windowMode"}, {"mode", mode}}); }
  bool Shown() const { return IsWindowVisible(frame_.GetHWND()); }
  // The modes the tab was told, in order.
  std::vector<int> Told() const {
    std::vector<int> modes;
    for (const nlohmann::json& message : link_.Of("windowMode")) modes.push_back(message["mode"]);
    return modes;
  }

  os::UiLoop loop_{std::make_unique<os::ManualClock>()};
  CDataManager data_;
  CMessageManager messages_;
  CConfigStore config_{":memory:"};
  SkinFolder skin_;
  CMainFrame frame_;
  FakeClientLink link_;
  // Declared last and so destroyed first, while the loop and the link it points to still exist.
  TrayArea tray_{&loop_, &link_};
};

TEST_F(TrayAreaTest, TheTrayHidesTheMainWindowAndItsIconBringsItBack) {
  Ask(4);
  EXPECT_EQ(frame_.GetWindowMode(), IMainFrame::kWindowTray);
  EXPECT_FALSE(Shown());
  Ask(0);
  EXPECT_EQ(frame_.GetWindowMode(), IMainFrame::kWindowNormal);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Told(), (std::vector<int>{4, 0}));
}

TEST_F(TrayAreaTest, RequestsTheTabCannotMakeChangeNothingAndSaySo) {
  // Wrong types, then modes a tab may not ask for, then numbers outside the range. 4294967300 is
  // 2^32 + 4, which would become 4, the tray mode, if it were cut to 32 bits before being checked.
  const nlohmann::json kBad[] = {"4", 4.5, nullptr, 1, 2, 3, 5, -1, 4294967300LL};
  for (const nlohmann::json& mode : kBad) {
    testing::internal::CaptureStderr();
    Ask(mode);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("jxhost:"), std::string::npos) << mode;
    EXPECT_EQ(frame_.GetWindowMode(), IMainFrame::kWindowNormal) << mode;
    EXPECT_TRUE(Shown()) << mode;
  }
  testing::internal::CaptureStderr();
  // A request with no mode at all is reported in the same way.
  tray_.OnRequest({{"t", "windowMode"}});
  EXPECT_NE(testing::internal::GetCapturedStderr().find("jxhost:"), std::string::npos);
  EXPECT_TRUE(Told().empty());
}

TEST_F(TrayAreaTest, ComingBackFromTheTrayLeavesAnotherModeAlone) {
  frame_.SetWindowMode(IMainFrame::kWindowMaximized);
  // Mode 0 only undoes the tray; a maximized window is not in the tray and keeps its mode.
  Ask(0);
  EXPECT_EQ(frame_.GetWindowMode(), IMainFrame::kWindowMaximized);
  EXPECT_TRUE(Shown());
}

TEST_F(TrayAreaTest, TheTabHearsWhenTheHostBringsTheWindowBack) {
  // Tells the tab the starting mode, which is the first 0 in the expected list.
  tray_.ResendAll();
  Ask(4);
  // A tip's link shows the main window.
  frame_.ShowMainFrame(2, 0);
  // The tab did not ask for this change, so one watch period has to pass for it to be noticed and
  // sent.
  loop_.AdvanceBy(std::chrono::milliseconds(TrayArea::kWatchMs));
  EXPECT_EQ(Told(), (std::vector<int>{0, 4, 0}));
  EXPECT_TRUE(Shown());
}

TEST_F(TrayAreaTest, AReconnectingTabIsToldTheModeAgain) {
  link_.connected = false;
  Ask(4);
  EXPECT_TRUE(Told().empty()) << "nobody to tell";
  link_.connected = true;
  // Each call sends the mode even though it has not changed, hence two 4s. The ten watch periods
  // further down add nothing, because the watch reports changes only.
  tray_.ResendAll();
  tray_.ResendAll();
  EXPECT_EQ(Told(), (std::vector<int>{4, 4}));
  loop_.AdvanceBy(std::chrono::milliseconds(10 * TrayArea::kWatchMs));
  EXPECT_EQ(Told().size(), 2u) << "an unchanged mode is not sent again";
}

TEST_F(TrayAreaTest, AMainWindowThatADialogBlocksStaysOnScreen) {
  SkinnedDialog modal;
  modal.SetSkinFile(skin_.SkinFile());
  // Runs while the dialog's modal loop is idle, so the request arrives with the main window
  // blocked. It must close the dialog, or ShowModalDlg below would not return.
  loop_.SetModalIdleHandler([&](HWND, const std::string&) {
    testing::internal::CaptureStderr();
    Ask(4);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("dialog"), std::string::npos);
    modal.Close();
    return true;
  });
  modal.ShowModalDlg(frame_.GetHWND(), true);
  EXPECT_EQ(frame_.GetWindowMode(), IMainFrame::kWindowNormal);
  EXPECT_TRUE(Shown());
  Ask(4);
  EXPECT_EQ(frame_.GetWindowMode(), IMainFrame::kWindowTray) << "free once the dialog closed";
}

}  // namespace
}  // namespace frontend
