// The main window's navigation entry "btn_LocalMusic": the player's own
// list navigation shows the local library by telling the local music
// observers which list is shown, and the channel then selects its local page.
#pragma once

#include "ui/UIDefs.h"

class IMainFrame;
class CControlUI;

class LocalMusicNavigation : public INotifyUI {
 public:
  explicit LocalMusicNavigation(IMainFrame& frame);
  LocalMusicNavigation(const LocalMusicNavigation&) = delete;
  LocalMusicNavigation& operator=(const LocalMusicNavigation&) = delete;
  ~LocalMusicNavigation() override;

  void Notify(TNotifyUI& msg) override;

 private:
  IMainFrame& frame_;
  CControlUI* entry_ = nullptr;
};
