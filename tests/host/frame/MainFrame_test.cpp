// The main frame's window modes.
#include "frame/MainFrame.h"

#include <gtest/gtest.h>

namespace {

// Each case takes a new frame, so no mode carries over from the one before. Minimized, mini and
// tray all come back as normal, while maximized and full screen stay as they are, so showing the
// frame must not simply force the normal mode.
TEST(MainFrameTest, ShowingTheMainFrameBringsAHiddenOrCompactWindowBack) {
  struct Case {
    CMainFrame::WindowMode before;
    CMainFrame::WindowMode after;
  } cases[] = {
      {CMainFrame::kWindowNormal, CMainFrame::kWindowNormal},
      {CMainFrame::kWindowMinimized, CMainFrame::kWindowNormal},
      {CMainFrame::kWindowMaximized, CMainFrame::kWindowMaximized},
      {CMainFrame::kWindowMini, CMainFrame::kWindowNormal},
      {CMainFrame::kWindowTray, CMainFrame::kWindowNormal},
      {CMainFrame::kWindowFullScreen, CMainFrame::kWindowFullScreen},
  };
  for (const Case& c : cases) {
    CMainFrame frame;
    frame.SetWindowMode(c.before);
    frame.ShowMainFrame(2, 0);
    EXPECT_EQ(frame.GetWindowMode(), c.after) << "from mode " << c.before;
  }
}

}  // namespace
