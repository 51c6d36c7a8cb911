// The listing that the browser's folder picker and file dialog show: the
// sub-folders of a folder and, for the file dialog, its files that match one
// of the filter's patterns ("*.MP3", "*.*"; case does not matter).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace frontend {

class FolderListing {
 public:
  // {"path", "parent", "entries": [{"name", "folder"}]}, folders first, by
  // name; hidden entries left out. An unreadable folder, or one outside
  // `root` once links are followed, gives "error". A relative `folder` is
  // taken below `root`, and the parent of `root` is `root` itself.
  static nlohmann::json List(const std::string& folder, const std::vector<std::string>& patterns,
                             const std::filesystem::path& root = "/");
  static bool Matches(const std::string& file_name, const std::vector<std::string>& patterns);
};

}  // namespace frontend
