// The main window's mode across runs, in "jxhost.mainframe"/"windowmode": a
// run starts the way the last one ended, except that a window left hidden,
// minimised or full screen comes back as a normal window.
#pragma once

class CMainFrame;
class IConfigManager;

class WindowModeSetting {
 public:
  static void Restore(IConfigManager& config, CMainFrame& frame);
  static void Save(IConfigManager& config, CMainFrame& frame);
};
