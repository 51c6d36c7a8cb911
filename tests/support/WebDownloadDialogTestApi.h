// What tests need of a web download dialog: the folder it saves to and the page address it shows.
#pragma once

#include <string>

#include "dialogs/WebDownloadDialog.h"

class WebDownloadDialogTestApi {
 public:
  explicit WebDownloadDialogTestApi(const CWebDownloadDialog& object) : object_(object) {}

  const std::string& save_path() const { return object_.m_strSavePath; }
  const std::string& show_url() const { return object_.m_strShowUrl; }

 private:
  const CWebDownloadDialog& object_;
};
