// What tests need of the shutdown countdown: the seconds it has left.
#pragma once

#include "notices/ShutDownTipDialog.h"

class ShutDownTipDialogTestApi {
 public:
  explicit ShutDownTipDialogTestApi(const CShutDownTipDialog& object) : object_(object) {}

  int remaining_seconds() const { return object_.m_nRemainSeconds; }

 private:
  const CShutDownTipDialog& object_;
};
