// A folder of this fuzzer process for the files it writes on every run:
// memory-backed where there is one.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

inline std::filesystem::path MakeScratchFolder(const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path base =
      fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  fs::path path = base / ("fuzz-" + name + "-" + std::to_string(getpid()));
  fs::create_directories(path);
  return path;
}
