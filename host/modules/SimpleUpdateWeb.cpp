/*
 * Checks a page set's name, copies its folder to the target and, only after a complete copy,
 * records the target under that name. Failed file operations are logged and not reported to the
 * caller. PublishedFolder reads the record back, so after a failed update it still gives the
 * earlier folder.
 */
#include "SimpleUpdateWeb.h"

#include <filesystem>
#include <system_error>

#include "host/ConfigManager.h"
#include "host/Log.h"

namespace modules {

namespace {

namespace fs = std::filesystem;

constexpr char kSection[] = "jxhost.updateweb";
constexpr char kLog[] = "jxhost.txt";
constexpr char kWhere[] = "modules::SimpleUpdateWeb::UpdateWebPages";

// A set is one folder of the pages root: its name names no other place.
bool IsPlainName(const std::string& name) {
  // The name is appended to the pages root, where "../x" would lead out of it.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

std::string SimpleUpdateWeb::PublishedFolder(const std::string& name) const {
  std::string folder;
  config_.QueryConfigString(kSection, name.c_str(), folder);
  return folder;
}

void SimpleUpdateWeb::UpdateWebPages(const std::string& name, const std::string& folder,
                                     int kind) {
  if (!IsPlainName(name) || folder.empty()) {
    WriteModuleLog(kLog, 1, kWhere, "refused page set '%s' for '%s'", name.c_str(),
                   folder.c_str());
    return;
  }
  const fs::path source = fs::path(pages_root_) / name;
  std::error_code error;
  if (!fs::is_directory(source, error)) {
    WriteModuleLog(kLog, 1, kWhere, "no page set %s", source.string().c_str());
    return;
  }
  // The error code is tested, not the result, which is also false when the folder exists.
  fs::create_directories(folder, error);
  if (!error) {
    // Files that the set no longer has stay in the target, and a copy that fails midway is not
    // undone.
    fs::copy(source, folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
  }
  if (error) {
    WriteModuleLog(kLog, 1, kWhere, "cannot publish %s to %s: %s", name.c_str(), folder.c_str(),
                   error.message().c_str());
    return;
  }
  config_.SetConfigString(kSection, name.c_str(), folder, true);
}

}  // namespace modules
