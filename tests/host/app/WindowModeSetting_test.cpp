// The main window's mode from one run to the next.
#include "WindowModeSetting.h"

#include <gtest/gtest.h>

#include "core/ConfigStore.h"
#include "frame/MainFrame.h"

namespace {

TEST(WindowModeSettingTest, ARunStartsAsTheLastEndedUnlessTheWindowWasOutOfSight) {
  // A row is the stored text, or null for nothing stored, with the mode the window then starts in.
  // Maximized and mini come back; the other numbers, a negative one and plain text all give the
  // normal window.
  struct Case {
    const char* stored;
    int started;
  } cases[] = {
      {nullptr, CMainFrame::kWindowNormal},
      {"0", CMainFrame::kWindowNormal},
      {"1", CMainFrame::kWindowNormal},
      {"2", CMainFrame::kWindowMaximized},
      {"3", CMainFrame::kWindowMini},
      {"4", CMainFrame::kWindowNormal},
      {"5", CMainFrame::kWindowNormal},
      {"-7", CMainFrame::kWindowNormal},
      {"large", CMainFrame::kWindowNormal},
  };
  for (const Case& c : cases) {
    CConfigStore config(":memory:");
    // The null row writes nothing, which is the state of a first run.
    if (c.stored) config.Write("jxhost.mainframe", "windowmode", c.stored);
    CMainFrame frame;
    WindowModeSetting::Restore(config, frame);
    EXPECT_EQ(frame.GetWindowMode(), c.started) << (c.stored ? c.stored : "nothing stored");
  }
}

TEST(WindowModeSettingTest, TheModeAtTheEndIsStored) {
  CConfigStore config(":memory:");
  CMainFrame frame;
  frame.SetWindowMode(CMainFrame::kWindowMaximized);
  WindowModeSetting::Save(config, frame);
  // "2" is the same text that the table above restores as maximized, so saving and restoring agree
  // on the format.
  EXPECT_EQ(config.Read("jxhost.mainframe", "windowmode").value_or(""), "2");
}

}  // namespace
