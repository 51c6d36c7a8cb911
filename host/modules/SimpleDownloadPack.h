// The download packages ("moddownloadpack") of the reference host: it keeps
// the last package source it was given in the setting
// "jxhost.downloadpack"/"source".
#pragma once

#include <string>

#include "host/HostModules.h"

class IConfigManager;

namespace modules {

class SimpleDownloadPack : public IDownloadPackData {
 public:
  explicit SimpleDownloadPack(IConfigManager& config) : config_(config) {}
  SimpleDownloadPack(const SimpleDownloadPack&) = delete;
  SimpleDownloadPack& operator=(const SimpleDownloadPack&) = delete;

  std::string source() const;

  // IDownloadPackData:
  void SetPackSource(const std::string& source, int kind) override;

 private:
  IConfigManager& config_;
};

}  // namespace modules
