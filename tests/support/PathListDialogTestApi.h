// What tests need of the folder history popup: its list.
#pragma once

#include "dialogs/PathListDialog.h"

class PathListDialogTestApi {
 public:
  explicit PathListDialogTestApi(const CPathListDialog& object) : object_(object) {}

  CListUI* list() const { return object_.m_pPathList; }

 private:
  const CPathListDialog& object_;
};
