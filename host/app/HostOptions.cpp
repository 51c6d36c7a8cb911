/*
 * Turns the command line into a HostOptions. Parse fills in defaults that depend on the program's
 * folder, then loops over getopt_long and sends each result one of three ways: ReadFlag for
 * options without a value, ReadValue for those with one, Refusal for what getopt_long rejects. The
 * first non-empty error ends the loop and is handed back in the result; nothing is printed or
 * thrown here. getopt_long keeps its state in globals (optind, optopt, optarg), so the helpers
 * must run before its next call.
 */
#include "HostOptions.h"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace {

// Long-only options start at 256, above any character, so they cannot be mistaken for the '?' and
// ':' that getopt_long returns. kHelp is the letter itself, which lets -h and --help share one
// result.
enum Option {
  kData = 256,
  kConfig,
  kMusic,
  kSaveFolder,
  kSpeedLimit,
  kDryRunShutdown,
  kReallyShutdown,
  kRunMs,
  kModule,
  kResources,
  kCatalogue,
  kPort,
  kOpen,
  kTestQueries,
  kHelp = 'h',
};

// With a null flag pointer getopt_long returns the last column. A new entry also needs its case in
// ReadFlag or ReadValue, and one without an argument must be added to the flag test in Parse. The
// entry of zeros ends the table.
constexpr option kOptions[] = {
    {"data", required_argument, nullptr, kData},
    {"config", required_argument, nullptr, kConfig},
    {"music", required_argument, nullptr, kMusic},
    {"save-folder", required_argument, nullptr, kSaveFolder},
    {"speed-limit", required_argument, nullptr, kSpeedLimit},
    {"dry-run-shutdown", no_argument, nullptr, kDryRunShutdown},
    {"really-shutdown", no_argument, nullptr, kReallyShutdown},
    {"run-ms", required_argument, nullptr, kRunMs},
    {"module", required_argument, nullptr, kModule},
    {"resources", required_argument, nullptr, kResources},
    {"catalogue", required_argument, nullptr, kCatalogue},
    {"port", required_argument, nullptr, kPort},
    {"open", no_argument, nullptr, kOpen},
    {"test-queries", no_argument, nullptr, kTestQueries},
    {"help", no_argument, nullptr, kHelp},
    {nullptr, 0, nullptr, 0},
};

std::string NameOf(int value) {
  if (value == kHelp) return "--help";
  for (const option& entry : kOptions) {
    if (entry.val == value) return std::string("--") + entry.name;
  }
  return std::string("-") + static_cast<char>(value);
}

// Asks the kernel for the running executable, so the result depends neither on the current folder
// nor on argv[0]. It ends with a slash because Parse appends file names directly.
std::string ProgramFolder() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("./") : exe.parent_path().string() + "/";
}

// Folders are kept as absolute paths: the stores remember the music roots,
// and the next run may start elsewhere.
std::string Absolute(const std::string& path) {
  std::error_code error;
  // The path need not exist: from /home/u, "a/../music" becomes /home/u/music by text alone,
  // without resolving links.
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

// Reads a whole decimal number no greater than max; out is written only on success.
bool ParseCount(const std::string& text, long long max, long long& out) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would reject
  // a good number.
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // "8080x" stops at the x and is refused, as is 70000 for a port. ERANGE matters when max is the
  // largest 64-bit value, since an overflowing number is clamped to it and would pass the
  // comparison.
  if (*end != '\0' || errno == ERANGE || value > max) return false;
  out = value;
  return true;
}

// Sets what a flag stands for.
void ReadFlag(int option, HostOptions& options) {
  switch (option) {
    case kDryRunShutdown:
    case kReallyShutdown:
      // Both flags set one field, so the last one on the command line wins.
      options.dry_run_shutdown = option == kDryRunShutdown;
      break;
    case kOpen:
      options.open = true;
      break;
    case kTestQueries:
      options.test_queries = true;
      break;
    default:
      options.help = true;
      break;
  }
}

// Reads the value of `option` into `options`; the error text when it is
// wrong.
std::string ReadValue(int option, const std::string& value, HostOptions& options) {
  long long number = 0;
  // These options return before the shared check for an empty value: numbers report their own
  // error, and the two paths are taken as given.
  switch (option) {
    case kModule:
      options.module_path = value;
      return "";
    case kResources:
      options.resource_dir = value;
      // Code that uses resource_dir appends to it, so "skins" becomes "skins/"; an empty value
      // stays empty.
      if (!value.empty() && value.back() != '/') options.resource_dir += '/';
      return "";
    case kPort:
      if (!ParseCount(value, 65535, number)) return "--port needs a port number (0 to 65535)";
      options.port = static_cast<int>(number);
      return "";
    case kSpeedLimit:
      if (!ParseCount(value, std::numeric_limits<std::int64_t>::max(), number))
        return "--speed-limit needs a number of bytes per second";
      options.speed_limit = number;
      return "";
    case kRunMs:
      if (!ParseCount(value, std::numeric_limits<int>::max(), number))
        return "--run-ms needs a number of milliseconds";
      options.run_ms = static_cast<int>(number);
      return "";
    default:
      break;
  }
  // Reached by "--data=", which getopt_long accepts as an empty value.
  if (value.empty()) return NameOf(option) + " needs a value";
  switch (option) {
    case kData:
      options.data_folder = Absolute(value);
      break;
    case kConfig:
      // Absolute would turn :memory: into the path of a file in the current folder.
      options.config_path = value == ":memory:" ? value : Absolute(value);
      break;
    case kCatalogue:
      options.catalogue_url = value;
      break;
    case kSaveFolder:
      options.save_folder = Absolute(value);
      break;
    default:
      // This is --music, which adds a root each time it is given. An option with a value but no
      // case of its own would land here too.
      options.music_roots.push_back(Absolute(value));
      break;
  }
  return "";
}

// What getopt_long refused, as a line for the user; `argument` is the
// argument it stopped at.
std::string Refusal(int result, const std::string& argument) {
  if (result == ':') return "missing value after " + NameOf(optopt);
  // For a refused long option, optopt holds its table value if the name was known, else 0. So
  // "--open=yes" gives "--open takes no value", while "--prot=80" gives "unknown option --prot".
  if (optopt == kHelp || optopt >= kData) return NameOf(optopt) + " takes no value";
  return "unknown option " + argument.substr(0, argument.find('='));
}

}  // namespace

HostOptions HostOptions::Parse(int argc, char** argv) {
  HostOptions options;
  const std::string program = ProgramFolder();
  // Set before the loop, so that --resources and --module replace them.
  options.resource_dir = program;
  options.module_path = program + "libUIDownload.so";
  // From the start of a new line (a test parses many), quietly: the errors
  // are reported by the host; "+" stops at the first argument that is not an
  // option, ":" tells a missing value from an unknown option.
  optind = 0;
  opterr = 0;
  int result = 0;
  while (options.error.empty() &&
         (result = getopt_long(argc, argv, "+:h", kOptions, nullptr)) != -1) {
    // Flags are kept apart because optarg is null for them, and ReadValue takes a string.
    const bool flag = result == kHelp || result == kDryRunShutdown || result == kReallyShutdown ||
                      result == kOpen || result == kTestQueries;
    if (result == '?' || result == ':') {
      options.error = Refusal(result, argv[optind - 1]);
    } else if (flag) {
      ReadFlag(result, options);
    } else {
      options.error = ReadValue(result, optarg, options);
    }
  }
  // The "+" stops parsing at the first plain argument, so "jxhost songs --open" reports songs and
  // never reads --open.
  if (options.error.empty() && optind < argc)
    options.error = std::string("unexpected argument ") + argv[optind];
  return options;
}

// The speed limit's default is built from the constant that HostOptions uses; the other defaults
// are plain text and must be kept in step by hand.
std::string HostOptions::Usage() {
  return "usage: jxhost [OPTION]...\n"
         "Shows the download channel in a browser and runs until it is stopped (Ctrl+C or\n"
         "SIGTERM). It prints the address to open: open http://127.0.0.1:PORT/#s=SECRET\n"
         "\n"
         "  --data DIR          the data folder: settings, task and library stores, logs;\n"
         "                      one jxhost at a time uses it\n"
         "                      (default: uidownload in $XDG_DATA_HOME or ~/.local/share)\n"
         "  --config FILE       the settings store instead of config.db in the data folder;\n"
         "                      :memory: keeps settings in memory only; without --data the\n"
         "                      data folder is the folder of FILE (default: DIR/config.db)\n"
         "  --music DIR         a music root of the local library; repeat it for more\n"
         "                      (default: the music folder, XDG_MUSIC_DIR of\n"
         "                      ~/.config/user-dirs.dirs, else ~/Music)\n"
         "  --save-folder DIR   where downloads are saved, kept as the download dialogs'\n"
         "                      choice (default: the folder last chosen in a download\n"
         "                      dialog; at first UIDownload in the music folder)\n"
         "  --speed-limit N     bytes per second that the catalogue server sends to each\n"
         "                      download, 0 for no limit (default: " +
         std::to_string(modules::kWatchablePace) +
         ", a few seconds a song)\n"
         "  --dry-run-shutdown  a timed shutdown only prints what it would do (default)\n"
         "  --really-shutdown   a timed shutdown really powers the computer off\n"
         "  --run-ms N          stops after N milliseconds, 0 to run until stopped (default: 0)\n"
         "  --module PATH       the channel plug-in (default: libUIDownload.so beside jxhost)\n"
         "  --resources DIR     the folder that holds skin/, web/, webdata/ and res/\n"
         "                      (default: jxhost's folder, where the build puts them)\n"
         "  --port N            the browser front end listens on 127.0.0.1:N\n"
         "                      (default: a free port)\n"
         "  --open              starts the default browser on the printed address, through\n"
         "                      a launcher page only you can read\n"
         "  --help, -h          prints this text and touches nothing\n"
         "\n"
         "For tests:\n"
         "  --catalogue URL     downloads come from the catalogue server at URL\n"
         "                      (http://127.0.0.1:PORT/) instead of jxhost's own\n"
         "  --test-queries      answers the end-to-end tests' queries (control rectangles)\n"
         "\n"
         "An option's value may also follow an equals sign (--data=DIR, --port=0).\n"
         "\n"
         "example:\n"
         "  jxhost --data /tmp/jx --music ~/Music --music /media/usb/Music --save-folder=/tmp/songs\n"
         "  jxhost --data=/tmp/jx --speed-limit=0 --port=8080 --open\n";
}
