// The command line of jxhost, the front end's options with the host's, read
// by one getopt_long parser: every option takes its value as the next
// argument or after "=" (--data=DIR). Folders that depend on the user (the
// data folder, the music folder) stay empty here and are looked up only when
// the host really starts, so that --help touches nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "download/CatalogueServer.h"

struct HostOptions {
  // Folder that holds "skin/base" (ends with a separator).
  std::string resource_dir;
  std::string module_path;
  // Empty: the per-user data folder.
  std::string data_folder;
  // Empty: "config.db" in the data folder.
  std::string config_path;
  // Empty: the user's music folder.
  std::vector<std::string> music_roots;
  // Empty: the folder last chosen in a download dialog.
  std::string save_folder;
  // Bytes per second of the catalogue server; 0 for no limit.
  std::int64_t speed_limit = modules::kWatchablePace;
  // For tests: downloads come from this catalogue server (plain HTTP)
  // instead of the one jxhost runs; empty for jxhost's own.
  std::string catalogue_url;
  bool dry_run_shutdown = true;
  // How long the UI loop runs before the host closes; 0 until it is stopped.
  int run_ms = 0;
  // The front end: its port (0 for a free one), whether the default browser
  // opens the address, and the end-to-end tests' queries.
  int port = 0;
  bool open = false;
  bool test_queries = false;
  bool help = false;
  std::string error;

  static HostOptions Parse(int argc, char** argv);
  static std::string Usage();
};
