// Placeholder of the dialog CDownMultiSongDialog; its issue brings the behaviour.
#pragma once

#include <string>
#include <vector>

#include "ui/JxBaseDialog.h"

class CDownloadChannel;
class CSongInfoBase;

class CDownMultiSongDialog : public CJxBaseDialog {
 public:
  CDownMultiSongDialog();
  ~CDownMultiSongDialog() override;

  std::string GetWindowClassName() const override { return "DownMultiSongDialog"; }

  std::string m_strSource;
  const std::vector<CSongInfoBase*>* m_pSongList = nullptr;
  CDownloadChannel* m_pChannel = nullptr;
};
