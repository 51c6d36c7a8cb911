// Placeholder of the dialog CDownSettingDialog; its issue brings the behaviour.
#pragma once

#include <string>
#include <vector>

#include "ui/JxBaseDialog.h"

class CDownloadChannel;
class CSongInfoBase;

class CDownSettingDialog : public CJxBaseDialog {
 public:
  CDownSettingDialog();
  ~CDownSettingDialog() override;

  std::string GetWindowClassName() const override { return "DownSettingDialog"; }

  std::string m_strSource;
  const std::vector<CSongInfoBase*>* m_pSongList = nullptr;
  CDownloadChannel* m_pChannel = nullptr;
  // The channel opened the dialog for songs of a task list.
  void SetListRequest(bool list_request, const std::string& list, const std::vector<int>& rows) {
    list_request_ = list_request;
    request_list_ = list;
    request_rows_ = rows;
  }

 private:
  bool list_request_ = false;
  std::string request_list_;
  std::vector<int> request_rows_;
};
