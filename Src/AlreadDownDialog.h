// Placeholder of the dialog CAlreadDownDialog; its issue brings the behaviour.
#pragma once

#include <string>
#include <vector>

#include "ui/JxBaseDialog.h"

class CDownloadChannel;
class CSongInfoBase;

class CAlreadDownDialog : public CJxBaseDialog {
 public:
  CAlreadDownDialog();
  ~CAlreadDownDialog() override;

  std::string GetWindowClassName() const override { return "AlreadDownDialog"; }

  void SetSong(CSongInfoBase* song) { song_ = song; }
  void SetState(int state) { state_ = state; }
  void SetHasSource(bool has_source) { has_source_ = has_source; }

 private:
  CSongInfoBase* song_ = nullptr;
  int state_ = 0;
  bool has_source_ = false;
};

// Whether `song` already has a task: 0 none, 1 queued, 2 downloaded, 3
// downloaded but its record lies in "下载失败"; `task` names the record.
int GetSongDownloadState(CSongInfoBase* song, CSongInfoBase*& task);
