/*
 * Prepare settles on one data folder, makes it if needed, then chooses the settings path. Failures
 * shrink what is stored on disk instead of ending the run: without a data folder everything goes
 * to memory, without the settings folder only the settings do.
 */
#include "HostStorage.h"

#include <filesystem>
#include <system_error>

#include "core/ConfigStore.h"
#include "core/PrivateFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr char kConfigFile[] = "config.db";

constexpr char kEverything[] = "settings, stores and logs";
constexpr char kSettings[] = "settings";

}  // namespace

HostStorage HostStorage::Prepare(const std::string& data_folder,
                                 const std::string& config_override) {
  const bool config_in_memory = config_override == kMemoryPath;
  std::string folder = data_folder;
  // Returns before any folder is looked up or made.
  if (folder.empty() && config_in_memory) return HostStorage("", kMemoryPath, "", false);
  // The folder of a named settings store may be any folder of the user's.
  const bool own_folder = !folder.empty() || config_override.empty();
  if (folder.empty() && !config_override.empty()) {
    folder = fs::path(config_override).parent_path().string();
    // A bare "my.db" has no parent path, so its folder is the current one.
    if (folder.empty()) folder = ".";
  }
  if (folder.empty()) folder = fs::path(CConfigStore::DefaultPath()).parent_path().string();

  std::string problem;
  if (!MakeFolder(folder, kEverything, problem))
    return HostStorage("", kMemoryPath, problem, false);
  std::string config = config_override.empty() ? (fs::path(folder) / kConfigFile).string()
                                               : config_override;
  if (!config_in_memory && !config_override.empty()) {
    const std::string config_folder = fs::path(config).parent_path().string();
    // The data folder already exists here and stays in use; only the settings move to memory.
    if (!config_folder.empty() && !MakeFolder(config_folder, kSettings, problem))
      config = kMemoryPath;
  }
  return HostStorage(folder, config, problem, own_folder);
}

bool HostStorage::MakeFolder(const std::string& folder, const char* kept, std::string& problem) {
  std::error_code error;
  // An existing folder is accepted with its modes unchanged.
  if (fs::is_directory(folder, error)) return true;
  if (core::MakePrivateFolder(folder, error)) return true;
  problem = "cannot make the folder " + folder + " (" + error.message() + "); " + kept +
            " are kept in memory";
  return false;
}
