// Sends what the toolkit's windows show to the browser. After the loop turn
// in which a window was invalidated, its whole paint goes out as one frame of
// draw operations (StreamCanvas); a window has at most one frame that the
// browser has not acknowledged, and a frame equal to the last one is not sent
// again. Beside the frames goes the layout: the windows with their places,
// which ones a modal run blocks, the text box laid over a focused edit or an
// open cell editor, the balloon and the pointer's shape; it is sent when it
// changes (checked after every flush and on a short sweep, as some of it
// changes without a repaint).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "WinDefs.h"
#include "ui/PaintManager.h"

namespace os {
class UiLoop;
}

namespace frontend {

class ClientLink;

class FramePublisher : public IPaintObserver {
 public:
  static constexpr int kSweepMs = 100;

  FramePublisher(os::UiLoop* loop, ClientLink* link);
  FramePublisher(const FramePublisher&) = delete;
  FramePublisher& operator=(const FramePublisher&) = delete;
  ~FramePublisher() override;

  void Start();
  void Stop();
  // A tab (re)connected: everything goes out again.
  void ResendAll();
  void OnAck(int window, int sequence);
  // Paints what is due now and sends the layout if it changed.
  void Flush();

  // The layout as it is now ({"t":"layout","windows","balloon","cursor"}).
  nlohmann::json ComputeLayout() const;

  // IPaintObserver:
  void OnInvalidated(CPaintManagerUI* manager) override;

 private:
  struct WindowState {
    int sequence = 0;
    bool awaiting_ack = false;
    bool force = true;
    std::string last_ops;
  };

  void ScheduleFlush();
  void Sweep();
  void PaintWindow(HWND hwnd, CPaintManagerUI* manager, WindowState& state);

  os::UiLoop* loop_;
  ClientLink* link_;
  std::map<HWND, WindowState> windows_;
  std::string last_layout_;
  bool flush_scheduled_ = false;
  bool started_ = false;
  std::uint64_t sweep_task_ = 0;
};

}  // namespace frontend
