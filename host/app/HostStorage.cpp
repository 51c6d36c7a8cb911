#include "HostStorage.h"

#include <filesystem>
#include <system_error>

#include "core/ConfigStore.h"

namespace fs = std::filesystem;

HostStorage HostStorage::Prepare(const std::string& requested_config) {
  const std::string path =
      requested_config.empty() ? CConfigStore::DefaultPath() : requested_config;
  if (path == kMemoryPath) return HostStorage(path, "");
  const fs::path folder = fs::path(path).parent_path();
  std::error_code error;
  if (folder.empty() || fs::is_directory(folder, error)) return HostStorage(path, "");
  fs::create_directories(folder, error);
  if (!error) return HostStorage(path, "");
  return HostStorage(kMemoryPath, "cannot make the folder " + folder.string() + " (" +
                                      error.message() +
                                      "); settings and logs are kept in memory");
}

std::string HostStorage::LogFolderFor(const CConfigStore& store) {
  if (store.in_memory()) return std::string();
  const fs::path folder = fs::path(store.path()).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}
