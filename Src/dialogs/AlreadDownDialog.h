// The bubble that pops up at the mouse pointer when the user asks to download
// one song that is already downloaded or queued. It offers to download the
// song again, to open its folder or to show its task, and fades away once the
// pointer has left it. The channel fills it and runs it modally.
#pragma once

#include <string>

#include "common/ControlHandlers.h"
#include "ui/JxBaseDialog.h"

class CSongInfoBase;

class CAlreadDownDialog : public CJxBaseDialog {
 public:
  static constexpr UINT_PTR kHoverTimerId = 100;
  static constexpr UINT kHoverTimerMs = 400;
  static constexpr UINT_PTR kFadeTimerId = 101;
  static constexpr UINT kFadeTimerMs = 100;
  static constexpr int kFadeStep = 20;
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 113;

  CAlreadDownDialog();
  ~CAlreadDownDialog() override;

  std::string GetWindowClassName() const override { return "AlreadDownDialog"; }
  std::string GetSkinStyle() override { return "PopWnd"; }
  void Notify(TNotifyUI& msg) override;

  void SetSong(CSongInfoBase* song) { m_pSong = song; }
  void SetState(int state) { m_nState = state; }
  void SetHasSource(bool has_source) { m_bHasSource = has_source; }

 protected:
  LRESULT OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;
  LRESULT OnTimer(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;
  LRESULT OnSysCommand(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;

 private:
  void WireControls();
  // The bubble's rectangle: centred on the pointer, kept inside the main
  // window's right edge unless the pointer is over the play list.
  RECT PlaceAtPointer() const;
  void OnRedownload();
  void OnOpenFolder();
  void OnViewTask();

  CSongInfoBase* m_pSong = nullptr;
  int m_nState = 0;
  int m_nAlpha = 255;
  UINT_PTR m_nHoverTimer = 0;
  UINT_PTR m_nFadeTimer = 0;
  bool m_bHasSource = false;
  // The song's task as asked again at the last click.
  CSongInfoBase* m_pTask = nullptr;
  CControlHandlers routes_;
};

// Whether `song` already has a task: 0 none, 1 queued, 2 downloaded, 3
// downloaded but its record lies in "下载失败"; `task` names the record.
int GetSongDownloadState(CSongInfoBase* song, CSongInfoBase*& task);
