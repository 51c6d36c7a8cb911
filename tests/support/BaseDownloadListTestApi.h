// What tests need of a panel: whether its page view is shown.
#pragma once

#include "tasks/BaseDownloadList.h"

class BaseDownloadListTestApi {
 public:
  explicit BaseDownloadListTestApi(const CBaseDownloadList& object) : object_(object) {}

  bool page_shown() const { return object_.pageShown; }

 private:
  const CBaseDownloadList& object_;
};
