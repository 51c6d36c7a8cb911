/*
 * Lists a folder's sub-folders and matching files as JSON for the browser. List resolves the root
 * and the requested folder to real paths, refuses a folder outside the root, then filters and
 * sorts the entries; Matches judges files by their lower-cased suffix. A folder that cannot be
 * resolved comes back as an error object, not as an exception.
 */
#include "FolderListing.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace frontend {

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Compares whole path components, so with the root /data/music the path /data/music/a is inside
// and /data/music2 is not. Both paths must be canonical already, as ".." and links are not
// resolved here.
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path) {
  auto path_it = path.begin();
  for (const std::filesystem::path& part : root) {
    if (part.empty()) continue;
    if (path_it == path.end() || *path_it != part) return false;
    ++path_it;
  }
  return true;
}

}  // namespace

bool FolderListing::Matches(const std::string& file_name,
                            const std::vector<std::string>& patterns) {
  const std::string name = Lower(file_name);
  for (const std::string& pattern : patterns) {
    const std::string lowered = Lower(pattern);
    if (lowered == "*.*" || lowered == "*") return true;
    if (lowered.rfind("*.", 0) != 0) continue;
    // "*.mp3" leaves ".mp3"; the strict size test below keeps a file named just ".mp3" from
    // matching.
    const std::string suffix = lowered.substr(1);
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      return true;
    }
  }
  return false;
}

nlohmann::json FolderListing::List(const std::string& folder,
                                   const std::vector<std::string>& patterns,
                                   const std::filesystem::path& root) {
  std::error_code error;
  const std::filesystem::path real_root = std::filesystem::canonical(root, error);
  if (error) return {{"path", folder}, {"error", "无法打开文件夹"}};
  // An absolute folder replaces the root in this join, so only the IsInside test below confines
  // it; an empty one gives the root itself.
  const std::filesystem::path path = std::filesystem::canonical(real_root / folder, error);
  if (error || !IsInside(real_root, path) || !std::filesystem::is_directory(path, error)) {
    return {{"path", folder}, {"error", "无法打开文件夹"}};
  }
  struct Entry {
    std::string name;
    bool folder;
  };
  std::vector<Entry> entries;
  for (std::filesystem::directory_iterator
           it(path, std::filesystem::directory_options::skip_permission_denied, error),
       end;
       !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // Kept apart from the loop's error code, so that one entry of unreadable type is skipped
    // without ending the listing.
    std::error_code kind_error;
    const bool is_folder = it->is_directory(kind_error);
    if (is_folder || (it->is_regular_file(kind_error) && Matches(name, patterns))) {
      entries.push_back({name, is_folder});
    }
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // Names compare by bytes, so "B" comes before "a".
    return a.folder != b.folder ? a.folder : a.name < b.name;
  });
  nlohmann::json list = nlohmann::json::array();
  for (const Entry& entry : entries)
    list.push_back({{"name", entry.name}, {"folder", entry.folder}});
  const std::filesystem::path parent = path == real_root ? path : path.parent_path();
  return {{"path", path.string()}, {"parent", parent.string()}, {"entries", list}};
}

}  // namespace frontend
