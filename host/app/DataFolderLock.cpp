/*
 * The constructor opens the lock file, tries a non-blocking exclusive flock and only then writes
 * its process id. The open descriptor is the lock: fd_ stays at or above 0 exactly while it is
 * held, and the destructor closes it.
 */
#include "DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

DataFolderLock::DataFolderLock(const std::string& folder) {
  const std::string path = (std::filesystem::path(folder) / kFileName).string();
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    problem_ = "cannot lock the data folder " + folder + " (" + std::strerror(errno) +
               "); another jxhost on it would not be noticed";
    return;
  }
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, because OwnerOf and close may overwrite errno.
    const int reason = errno;
    in_use_ = reason == EWOULDBLOCK;
    const pid_t owner = in_use_ ? OwnerOf(fd_) : 0;
    problem_ = in_use_ ? "the data folder " + folder + " is in use by " +
                             (owner > 0 ? "process " + std::to_string(owner) : "another process") +
                             "; stop that jxhost or start this one with another --data folder"
                       : "cannot lock the data folder " + folder + " (" + std::strerror(reason) +
                             "); another jxhost on it would not be noticed";
    close(fd_);
    fd_ = -1;
    return;
  }
  const std::string pid = std::to_string(getpid()) + "\n";
  // The old id is cut off only once the lock is won, so a second host can still read the owner's.
  // A failed write sets problem_ but keeps the lock.
  if (ftruncate(fd_, 0) != 0 || pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
    problem_ = "cannot write the process id into " + path + " (" + std::strerror(errno) + ")";
  }
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) close(fd_);
}

pid_t DataFolderLock::OwnerOf(int fd) {
  char text[32] = {};
  // One byte less than the buffer keeps a terminating zero for strtol.
  const ssize_t read = pread(fd, text, sizeof(text) - 1, 0);
  if (read <= 0) return 0;
  const long pid = std::strtol(text, nullptr, 10);
  return pid > 0 ? static_cast<pid_t>(pid) : 0;
}
