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

}  // namespace

bool FolderListing::Matches(const std::string& file_name,
                            const std::vector<std::string>& patterns) {
  const std::string name = Lower(file_name);
  for (const std::string& pattern : patterns) {
    const std::string lowered = Lower(pattern);
    if (lowered == "*.*" || lowered == "*") return true;
    if (lowered.rfind("*.", 0) != 0) continue;
    const std::string suffix = lowered.substr(1);
    if (name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      return true;
    }
  }
  return false;
}

nlohmann::json FolderListing::List(const std::string& folder,
                                   const std::vector<std::string>& patterns) {
  std::error_code error;
  const std::filesystem::path path =
      std::filesystem::canonical(folder.empty() ? "/" : folder, error);
  if (error || !std::filesystem::is_directory(path, error)) {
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
    std::error_code kind_error;
    const bool is_folder = it->is_directory(kind_error);
    if (is_folder || (it->is_regular_file(kind_error) && Matches(name, patterns))) {
      entries.push_back({name, is_folder});
    }
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.folder != b.folder ? a.folder : a.name < b.name;
  });
  nlohmann::json list = nlohmann::json::array();
  for (const Entry& entry : entries)
    list.push_back({{"name", entry.name}, {"folder", entry.folder}});
  return {{"path", path.string()}, {"parent", path.parent_path().string()}, {"entries", list}};
}

}  // namespace frontend
