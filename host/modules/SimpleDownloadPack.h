// The download packages ("moddownloadpack") of the reference host: it keeps
// the last package source it was given.
#pragma once

#include <string>
#include "host/HostModules.h"

namespace modules {

class SimpleDownloadPack : public IDownloadPackData {
 public:
  const std::string& source() const { return source_; }

  // IDownloadPackData:
  void SetPackSource(const std::string& source, int kind) override;

 private:
  std::string source_;
};

}  // namespace modules
