#include "HostOptions.h"

#include <cstdlib>
#include <filesystem>

namespace {

std::string ProgramFolder() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("./") : exe.parent_path().string() + "/";
}

}  // namespace

HostOptions HostOptions::Parse(int argc, char** argv) {
  HostOptions options;
  const std::string program = ProgramFolder();
  options.resource_dir = program;
  options.module_path = program + "libUIDownload.so";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        options.error = "missing value after " + arg;
        return;
      }
      out = argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--module") {
      value(options.module_path);
    } else if (arg == "--resources") {
      value(options.resource_dir);
      if (!options.resource_dir.empty() && options.resource_dir.back() != '/')
        options.resource_dir += '/';
    } else if (arg == "--config") {
      value(options.config_path);
      if (options.error.empty() && options.config_path.empty())
        options.error = "--config needs a file (or :memory:)";
    } else if (arg == "--run-ms") {
      std::string text;
      value(text);
      char* end = nullptr;
      const long ms = std::strtol(text.c_str(), &end, 10);
      if (text.empty() || *end != '\0' || ms < 0 || ms > 86400000) {
        options.error = "--run-ms needs a number of milliseconds";
      } else {
        options.run_ms = static_cast<int>(ms);
      }
    } else {
      options.error = "unknown option " + arg;
    }
    if (!options.error.empty()) break;
  }
  return options;
}

const char* HostOptions::Usage() {
  return "usage: jxhost [--module PATH] [--resources DIR] [--config FILE] [--run-ms N]\n"
         "  --module PATH    the channel plug-in (default: libUIDownload.so beside jxhost)\n"
         "  --resources DIR  the folder that holds skin/base (default: jxhost's folder)\n"
         "  --config FILE    the configuration store, :memory: for none; the logs go beside it\n"
         "                   (default: uidownload/config.db in $XDG_DATA_HOME or ~/.local/share)\n"
         "  --run-ms N       how long the UI loop runs, in milliseconds (default: 500)\n";
}
