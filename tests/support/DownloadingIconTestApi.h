// What tests need of the downloading icon: the badge it put on the navigation.
#pragma once

#include "tasks/DownloadingIcon.h"

class DownloadingIconTestApi {
 public:
  explicit DownloadingIconTestApi(const CDownloadingIcon& object) : object_(object) {}

  CButtonUI* badge() const { return object_.badge; }

 private:
  const CDownloadingIcon& object_;
};
