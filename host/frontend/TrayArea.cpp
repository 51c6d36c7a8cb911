/*
 * Moves the main window into and out of the tray at the tab's request and tells the tab which mode
 * came of it. Requests and a repeating timer both end in SendIfChanged, which compares the frame's
 * mode with the last one sent, so a change made elsewhere in the host reaches the tab by the same
 * path. ResendAll starts the timer, which re-arms itself until the destructor cancels it.
 */
#include "TrayArea.h"

#include <cstdio>

#include "ClientLink.h"
#include "ToolkitWindows.h"
#include "frame/MainFrame.h"
#include "host/DataManager.h"
#include "os/UiLoop.h"
#include "os/Window.h"

namespace frontend {

namespace {

CMainFrame* MainFrame() { return GetDataAs<CMainFrame>("IMainFrame"); }

}  // namespace

TrayArea::TrayArea(os::UiLoop* loop, ClientLink* link) : loop_(loop), link_(link) {}

TrayArea::~TrayArea() {
  // The pending task captures this, so it must not outlive the object.
  if (watching_) loop_->CancelTask(watch_task_);
}

void TrayArea::OnRequest(const nlohmann::json& message) {
  auto mode = message.find("mode");
  if (mode == message.end() || !mode->is_number_integer()) {
    std::fprintf(stderr, "jxhost: a window mode request without a whole-number mode\n");
    return;
  }
  const std::int64_t asked = mode->get<std::int64_t>();
  if (asked != IMainFrame::kWindowTray && asked != IMainFrame::kWindowNormal) {
    std::fprintf(stderr, "jxhost: the browser cannot put the main window in mode %lld\n",
                 static_cast<long long>(asked));
    return;
  }
  CMainFrame* frame = MainFrame();
  if (!frame) {
    std::fprintf(stderr, "jxhost: a window mode request before the main window exists\n");
    return;
  }
  if (asked == IMainFrame::kWindowTray) {
    ToTray(*frame);
  } else {
    FromTray(*frame);
  }
  // Answers at once instead of at the next tick.
  SendIfChanged();
}

void TrayArea::ToTray(CMainFrame& frame) {
  if (frame.GetWindowMode() == IMainFrame::kWindowTray) return;
  // Hiding the owner of a modal run would leave its dialog without a window.
  if (BlockedWindows().count(frame.GetHWND())) {
    std::fprintf(stderr, "jxhost: the main window waits for a dialog and stays on screen\n");
    return;
  }
  frame.SetWindowMode(IMainFrame::kWindowTray);
  ::ShowWindow(frame.GetHWND(), false);
}

void TrayArea::FromTray(CMainFrame& frame) {
  // A mode other than tray is left as it is, so a request for the normal mode does not overwrite
  // it.
  if (frame.GetWindowMode() != IMainFrame::kWindowTray) return;
  frame.SetWindowMode(IMainFrame::kWindowNormal);
  ::ShowWindow(frame.GetHWND(), true);
  SetActiveWindow(frame.GetHWND());
}

void TrayArea::ResendAll() {
  // With nothing on record, the comparison in SendIfChanged cannot match and the mode is sent
  // again.
  sent_mode_.reset();
  SendIfChanged();
  if (!watching_) Watch();
}

void TrayArea::SendIfChanged() {
  if (!link_->HasClient()) return;
  CMainFrame* frame = MainFrame();
  // Before the main frame exists the tab is told the normal mode.
  const int mode = frame ? frame->GetWindowMode() : IMainFrame::kWindowNormal;
  if (sent_mode_ == mode) return;
  link_->SendToClient({{"t", "windowMode"}, {"mode", mode}});
  sent_mode_ = mode;
}

void TrayArea::Watch() {
  watching_ = true;
  watch_task_ = loop_->PostTask(
      [this] {
        SendIfChanged();
        Watch();
      },
      kWatchMs);
}

}  // namespace frontend
