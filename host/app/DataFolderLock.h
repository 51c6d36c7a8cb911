// One jxhost per data folder: two hosts on the same task and library stores
// move each other's files and leave lists that no longer match the disk. The
// lock is an exclusive flock on "jxhost.lock" in the folder, held from before
// any store opens until the host ends; the kernel drops it when the process
// dies, however it dies. The file holds the owner's process id, so that a
// second host can say who has the folder.
#pragma once

#include <sys/types.h>

#include <string>

class DataFolderLock {
 public:
  static constexpr char kFileName[] = "jxhost.lock";

  explicit DataFolderLock(const std::string& folder);
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

  // Another process holds the folder: the host must not start.
  bool in_use() const { return in_use_; }
  // Empty, or why the folder is in use or could not be locked (a lock file
  // that cannot be made is reported and the host goes on).
  const std::string& problem() const { return problem_; }

 private:
  // The process id written in the lock file, 0 when it cannot be read.
  static pid_t OwnerOf(int fd);

  int fd_ = -1;
  bool in_use_ = false;
  std::string problem_;
};
