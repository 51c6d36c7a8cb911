// What the module keeps for the whole process rather than per page or
// dialog: the countdown flag, the plan and channel timers, and the page
// folders and page parameters resolved once. Keeping it in one object lets a
// host that starts over (the test host, before and after each test) reset all
// of it at one place.
#pragma once

#include <optional>
#include <string>

#include "dialogs/DownloadDialogSupport.h"
#include "WinDefs.h"

struct ModuleState {
  // One plan gets one countdown, however many requests for it arrive.
  bool countdown_running = false;
  // Where the plan timer runs while it is armed: the main window, or no
  // window when the host has none yet (the timer then needs only its
  // procedure).
  HWND plan_timer_wnd = nullptr;
  bool plan_timer_armed = false;
  // The channel's timer that keeps page views glued to their panels.
  UINT_PTR channel_timer = 0;
  // Each dialog kind resolves its page folder once.
  CDialogPageFolder single_song_folder;
  CDialogPageFolder multi_song_folder;
  std::string recommend_folder;
  // "&ver=<version>&id=<user id>" of the panels' page addresses.
  std::optional<std::string> page_url_params;
};

ModuleState& GetModuleState();
