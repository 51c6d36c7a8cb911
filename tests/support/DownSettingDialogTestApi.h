// What tests need of the download settings dialog: its folder history popup, the formats it
// offers and the folder it saves to.
#pragma once

#include <string>

#include "dialogs/DownSettingDialog.h"

class DownSettingDialogTestApi {
 public:
  explicit DownSettingDialogTestApi(const CDownSettingDialog& object) : object_(object) {}

  CPathListDialog* path_list() const { return object_.m_pPathListDlg.get(); }
  int format_count() const { return object_.m_nFormatCount; }
  const std::string& save_path() const { return object_.m_strSavePath; }

 private:
  const CDownSettingDialog& object_;
};
