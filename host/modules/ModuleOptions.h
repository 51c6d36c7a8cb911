// What the host's data modules are started with: where they keep their
// stores, which folders the local library stands for "all disks", and how the
// catalogue server and the timed shutdown behave. The app fills it from its
// command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace modules {

struct ModuleOptions {
  // The folder of the stores (ends without a separator); empty keeps every
  // store in memory.
  std::string data_folder;
  std::vector<std::string> music_roots;
  // Bytes per second that the catalogue server sends; 0 for no limit.
  std::int64_t speed_limit = 0;
  // A timed shutdown only says what it would do.
  bool dry_run_shutdown = true;
};

}  // namespace modules
