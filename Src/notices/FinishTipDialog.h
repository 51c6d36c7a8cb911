// The tool window that sums up a finished download batch in the lower right
// corner of the desktop: counts, duration, the time the VIP channel saved,
// a finish sound, and links to the downloaded tasks, the song folder and
// playing the songs. The channel creates it for each batch (non-modal) and
// keeps it until the next batch replaces it; it closes itself after 15 s.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "notices/TipDialog.h"

class CSongInfoBase;

class CFinishTipDialog : public CTipDialog {
 public:
  static constexpr UINT_PTR kCloseTimerId = 1000;
  static constexpr UINT kCloseTimerPeriodMs = 15000;
  static constexpr UINT_PTR kRevealTimerId = 273;
  static constexpr UINT kRevealTimerPeriodMs = 300;

  CFinishTipDialog();
  ~CFinishTipDialog() override;

  void SetFinishData(const std::set<CSongInfoBase*>& finished,
                     const std::set<CSongInfoBase*>& failed, int elapsed_seconds);

  // CWindowWnd:
  std::string GetWindowClassName() const override { return "FinishTipDialog"; }
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

 protected:
  // CJxBaseDialog:
  LRESULT OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;
  LRESULT OnTimer(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;

 private:
  void WireControls();
  void FillCounts();
  // True when the VIP line was added (the window then grows).
  bool FillVipLine();
  void PlaceAtBottomRight(int width, int height);
  void ShowDownloadedTasks();
  void RevealFinishedTasks();
  void OpenSongFolder();
  void PlayAll();
  // The finished songs that the list "已下载" still holds, in set order.
  std::vector<CSongInfoBase*> StillDownloaded() const;

  std::set<CSongInfoBase*> finished_;
  std::set<CSongInfoBase*> failed_;
  int elapsed_seconds_ = 0;
  UINT_PTR close_timer_ = 0;
};
