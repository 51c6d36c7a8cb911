// Placeholder of the dialog CDownSingleSongDialog; its issue brings the behaviour.
#pragma once

#include <string>
#include <vector>

#include "ui/JxBaseDialog.h"

class CDownloadChannel;
class CSongInfoBase;

class CDownSingleSongDialog : public CJxBaseDialog {
 public:
  CDownSingleSongDialog();
  ~CDownSingleSongDialog() override;

  std::string GetWindowClassName() const override { return "DownSingleSongDialog"; }

  std::string m_strSource;
  // Not owned: the defaulted destructor leaves the list alone, so it must outlive its use here.
  const std::vector<CSongInfoBase*>* m_pSongList = nullptr;
  // Not owned either, and null until someone sets it.
  CDownloadChannel* m_pChannel = nullptr;
  int m_nDownSongType = 1;
};
