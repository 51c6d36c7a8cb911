/*
 * Moves a file by trying candidate names in turn: Variant builds each name and MoveIfFree attempts
 * the move itself, so there is no separate existence check to go stale.
 */
#include "FileMover.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <filesystem>

namespace modules {

namespace {

constexpr int kMaxVariants = 1000;

// 0 moved, EEXIST taken, another errno a failure.
int MoveIfFree(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These two errors can mean that the flag is not supported here, so the link is tried; EEXIST
  // and other failures go straight back.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // File systems without RENAME_NOREPLACE: a hard link fails on a taken name.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

}  // namespace

std::string FileMover::Variant(const std::string& path, int n) {
  if (n == 0) return path;
  const std::filesystem::path p(path);
  const std::string stem = p.stem().string();
  // Only the last extension goes behind the number: "a.b.mp3" with n = 2 gives "a.b (2).mp3".
  const std::string name = stem + " (" + std::to_string(n) + ")" + p.extension().string();
  return (p.parent_path() / name).string();
}

std::string FileMover::MoveWithoutOverwrite(const std::string& from, const std::string& wanted) {
  for (int n = 0; n < kMaxVariants; ++n) {
    const std::string candidate = Variant(wanted, n);
    const int result = MoveIfFree(from, candidate);
    if (result == 0) return candidate;
    // Another number helps only against a taken name, so other errors end the search.
    if (result != EEXIST) return "";
  }
  return "";
}

}  // namespace modules
