// The radio module ("modradio_1") of the reference host: it keeps the modal flag.
#pragma once

#include "host/HostModules.h"

namespace modules {

class SimpleRadio : public IRadioData {
 public:
  bool modal() const { return modal_; }

  // IRadioData:
  void SetModalFlag(bool modal) override;

 private:
  bool modal_ = false;
};

}  // namespace modules
