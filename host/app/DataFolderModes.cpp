/*
 * Tighten resolves the folder, then hands it and each regular file directly in it to Restrict,
 * which counts the modes it changed; the count and any failure shape the returned line.
 */
#include "DataFolderModes.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Removing these bits turns 0755 into 0700 and 0644 into 0600.
constexpr fs::perms kOthers = fs::perms::group_all | fs::perms::others_all;

// Takes every permission of the group and of others; false when it cannot.
bool Restrict(const fs::path& path, const fs::file_status& status, int& changed) {
  // An entry that is already private is not counted, so a second run reports nothing.
  if ((status.permissions() & kOthers) == fs::perms::none) return true;
  std::error_code error;
  fs::permissions(path, kOthers, fs::perm_options::remove | fs::perm_options::nofollow, error);
  if (error) return false;
  ++changed;
  return true;
}

}  // namespace

std::string DataFolderModes::Tighten(const std::string& folder) {
  std::error_code error;
  // The folder itself may be a link to where the user keeps it.
  const fs::path real = fs::canonical(folder, error);
  const fs::file_status status = fs::status(real, error);
  if (error || !fs::is_directory(status)) return "";
  int changed = 0;
  bool all = Restrict(real, status, changed);
  for (const fs::directory_entry& entry : fs::directory_iterator(real, error)) {
    // Taken without following links, so a link counts as a link and is skipped.
    const fs::file_status entry_status = entry.symlink_status(error);
    if (error || !fs::is_regular_file(entry_status)) continue;
    // Restrict stands before &&, so one failure does not stop the remaining files from being
    // tightened.
    all = Restrict(entry.path(), entry_status, changed) && all;
  }
  if (!all) {
    return "the data folder " + folder +
           " is readable by other users and cannot be made private";
  }
  if (changed == 0) return "";
  return "the data folder " + folder + " was readable by other users; it is now for its " +
         "owner only (" + std::to_string(changed) + (changed == 1 ? " mode" : " modes") +
         " tightened)";
}
