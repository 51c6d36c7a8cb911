// What tests need of the downloading list: the accelerate link's text and where it was drawn.
#pragma once

#include <string>

#include "tasks/DownloadingList.h"

class DownloadingListTestApi {
 public:
  explicit DownloadingListTestApi(const CDownloadingList& object) : object_(object) {}

  const std::string& accelerate_label() const { return object_.accelerateLabel; }
  const RECT& link_rect() const { return object_.linkRect; }

 private:
  const CDownloadingList& object_;
};
