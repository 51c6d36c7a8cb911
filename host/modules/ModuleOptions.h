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
  // The folder of the stores, the catalogue's files and the test
  // certificate; empty for the host's data folder.
  std::string data_folder;
  // The folders that stand for "all disks" in the local library's scans.
  std::vector<std::string> music_roots;
  // Bytes per second that the catalogue server sends; 0 for no limit.
  std::int64_t speed_limit = 0;
  // For tests: the catalogue server that downloads come from instead of the
  // set's own, which then does not start.
  std::string catalogue_url{};
  // Transfers that run at once.
  int max_transfers = 3;
  // A timed shutdown only says what it would do.
  bool dry_run_shutdown = true;
};

}  // namespace modules
