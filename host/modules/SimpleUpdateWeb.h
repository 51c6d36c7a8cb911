// The web page update data ("modUpdateWeb_1") of the reference host: the
// pages ship with the host, in "web/<set>" of its resource folder, and an
// update copies a set into the folder the caller names (replacing older
// copies). The last folder each set went to is kept in the setting
// "jxhost.updateweb"/<set>.
#pragma once

#include <string>

#include "host/HostModules.h"

class IConfigManager;

namespace modules {

class SimpleUpdateWeb : public IUpdateWebData {
 public:
  // `pages_root` holds one folder per page set.
  SimpleUpdateWeb(IConfigManager& config, std::string pages_root)
      : config_(config), pages_root_(std::move(pages_root)) {}
  SimpleUpdateWeb(const SimpleUpdateWeb&) = delete;
  SimpleUpdateWeb& operator=(const SimpleUpdateWeb&) = delete;

  // The folder that `name` was last published to, or "".
  std::string PublishedFolder(const std::string& name) const;

  // IUpdateWebData:
  void UpdateWebPages(const std::string& name, const std::string& folder, int kind) override;

 private:
  IConfigManager& config_;
  std::string pages_root_;
};

}  // namespace modules
