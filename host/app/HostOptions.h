// The command line of jxhost.
#pragma once

#include <string>

struct HostOptions {
  // Folder that holds "skin/base" (ends with a separator).
  std::string resource_dir;
  std::string module_path;
  // Empty: the per-user default, found only when the host really starts.
  std::string config_path;
  // How long the UI loop runs before the host closes.
  int run_ms = 500;
  bool help = false;
  std::string error;

  static HostOptions Parse(int argc, char** argv);
  static const char* Usage();
};
