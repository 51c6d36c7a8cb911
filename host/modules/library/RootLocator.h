// Where a music root lives: the device that holds it and the mount point of
// that device, so that a later scan can tell an unplugged disk or an
// unmounted share (whose mount point is then an empty folder of another
// device) from a folder whose songs were deleted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace modules {

struct RootLocation {
  std::int64_t device = 0;
  std::string mount;
};

class RootLocator {
 public:
  // Nullopt when `folder` is not a reachable folder.
  static std::optional<RootLocation> Locate(const std::string& folder);
};

}  // namespace modules
