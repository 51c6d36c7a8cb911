/*
 * Makes store files and folders private at creation, using O_EXCL so that mode 0600 applies only
 * to a file made by that very call.
 */
#include "PrivateFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace core {

namespace fs = std::filesystem;

void PrepareStoreFile(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) close(fd);
}

std::FILE* CreatePrivateFile(const std::string& path) {
  // O_EXCL refuses an existing name, so the old entry goes first.
  unlink(path.c_str());
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "wb");
  if (!file) close(fd);
  return file;
}

bool MakePrivateFolder(const std::string& folder, std::error_code& error) {
  error.clear();
  // False means either already there or failed; only `error` tells which.
  if (!fs::create_directories(folder, error)) return !error;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  return !error;
}

}  // namespace core
