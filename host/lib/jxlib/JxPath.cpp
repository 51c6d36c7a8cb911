/*
 * Answers folder lookups from overrides first and works out a default when there is none. One
 * mutex guards both the map of overrides and the current-directory override, and defaults are
 * computed after it is released. Overrides pass through Dir::ConfirmDirectory when they are
 * stored, so lookups can return them as they are.
 */
#include "jxlib/JxPath.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

#include "jxlib/Path.h"

namespace {

std::mutex& PathMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<int, std::string>& Overrides() {
  static std::map<int, std::string> overrides;
  return overrides;
}

std::string& CurrentDirOverride() {
  static std::string current_dir;
  return current_dir;
}

std::string ProgramFolder() {
  std::error_code error;
  // On Linux this link points to the running executable, whatever the working directory is.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !exe.has_parent_path())
    return "./";
  return Dir::ConfirmDirectory(exe.parent_path().string());
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset; the user database is asked next, then /tmp is used.
  if (home && *home)
    return home;
  const passwd* entry = getpwuid(getuid());
  if (entry && entry->pw_dir && *entry->pw_dir)
    return entry->pw_dir;
  return "/tmp";
}

std::string DefaultPath(int kind) {
  if (kind == kJxPathSongs)
    return Dir::ConfirmDirectory(Dir::JoinPath(HomeFolder(), "Music/UIDownload"));
  return ProgramFolder();
}

}  // namespace

std::string GetJxPath(int kind) {
  {
    std::lock_guard<std::mutex> lock(PathMutex());
    auto it = Overrides().find(kind);
    if (it != Overrides().end())
      return it->second;
  }
  return DefaultPath(kind);
}

void SetJxPath(int kind, const std::string& path) {
  std::lock_guard<std::mutex> lock(PathMutex());
  // An empty path restores the default.
  if (path.empty())
    Overrides().erase(kind);
  else
    Overrides()[kind] = Dir::ConfirmDirectory(path);
}

std::string GetJxCurrentDir() {
  {
    std::lock_guard<std::mutex> lock(PathMutex());
    // Empty means no override. ConfirmDirectory leaves an empty path empty, so SetJxCurrentDir("")
    // brings the working directory back.
    if (!CurrentDirOverride().empty())
      return CurrentDirOverride();
  }
  std::error_code error;
  std::filesystem::path cwd = std::filesystem::current_path(error);
  if (error)
    return "./";
  return Dir::ConfirmDirectory(cwd.string());
}

void SetJxCurrentDir(const std::string& path) {
  std::lock_guard<std::mutex> lock(PathMutex());
  CurrentDirOverride() = Dir::ConfirmDirectory(path);
}
