#include "library/RootLocator.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace modules {

std::optional<RootLocation> RootLocator::Locate(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  std::error_code error;
  std::filesystem::path mount = std::filesystem::canonical(folder, error);
  if (error) return std::nullopt;
  // The mount point is the highest folder above that is still on the same
  // device.
  while (mount.has_relative_path()) {
    struct stat parent {};
    if (::stat(mount.parent_path().c_str(), &parent) != 0 || parent.st_dev != info.st_dev) break;
    mount = mount.parent_path();
  }
  return RootLocation{static_cast<std::int64_t>(info.st_dev), mount.string()};
}

}  // namespace modules
