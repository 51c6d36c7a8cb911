/*
 * Turns the arguments into a HostOptions, starting from defaults beside the executable. Parse
 * drives the loop: ArgumentReader splits off one option at a time, and ReadOption checks it, pulls
 * its value from the reader if it needs one, and stores it. Errors travel as text, with an empty
 * string meaning success.
 */
#include "HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>

namespace {

// Reads Linux's link to the running executable, so the result does not depend on the current
// folder or on how the program was started. The trailing slash matters because Parse appends file
// names directly.
std::string ProgramFolder() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("./") : exe.parent_path().string() + "/";
}

// Folders are kept as absolute paths: the stores remember the music roots,
// and the next run may start elsewhere.
std::string Absolute(const std::string& path) {
  // Works without the folder having to exist: "/tmp/a/../b" becomes "/tmp/b" by text alone, with
  // no symbolic link followed. If the current folder cannot be read, the path stays as given.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

// Reads a decimal number up to max; out is written only on success. Empty text is refused first,
// because strtoll would give 0 for it with end on the terminator.
bool ParseCount(const std::string& text, long long max, long long& out) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  char* end = nullptr;
  // strtoll sets errno only on failure, so an older ERANGE would otherwise be taken for its own.
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // "12x" stops at the x and is refused. On overflow strtoll returns the largest long long, which
  // is not above max when max is that same number, so ERANGE has to be tested too.
  if (*end != '\0' || errno == ERANGE || value > max) return false;
  out = value;
  return true;
}

// Walks the arguments; each option takes its value as the next argument or
// after "=".
class ArgumentReader {
 public:
  ArgumentReader(int argc, char** argv) : argc_(argc), argv_(argv) {}

  bool Next() {
    if (++index_ >= argc_) return false;
    const std::string arg = argv_[index_];
    // Only arguments that begin with "--" are split, at their first equals sign: "--data=/a=b"
    // gives the name "--data" and the value "/a=b", while "-h=1" stays whole.
    const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    name_ = arg.substr(0, equals);
    // "--data=" gives an empty value rather than none, so the next argument is not taken in its
    // place.
    inline_value_ = equals == std::string::npos ? std::nullopt
                                                : std::optional(arg.substr(equals + 1));
    return true;
  }
  const std::string& name() const { return name_; }
  bool has_inline_value() const { return inline_value_.has_value(); }

  // The option's value, or nullopt when there is none.
  std::optional<std::string> Value() {
    if (inline_value_) return inline_value_;
    if (index_ + 1 >= argc_) return std::nullopt;
    // Advances the index so that Next does not read the value as an option. The value may look
    // like one: "--data --help" takes "--help" as the folder.
    return std::string(argv_[++index_]);
  }

 private:
  int argc_;
  char** argv_;
  int index_ = 0;
  std::string name_;
  std::optional<std::string> inline_value_;
};

// Reads one option into `options`; the error text when it is wrong.
std::string ReadOption(ArgumentReader& reader, HostOptions& options) {
  // The reference stays valid across reader.Value(), which moves the index but leaves the name
  // alone.
  const std::string& name = reader.name();
  const bool is_flag = name == "--help" || name == "-h" || name == "--dry-run-shutdown" ||
                       name == "--really-shutdown";
  if (is_flag) {
    if (reader.has_inline_value()) return name + " takes no value";
    if (name == "--dry-run-shutdown" || name == "--really-shutdown") {
      // The two flags set one field, so the last one given wins.
      options.dry_run_shutdown = name == "--dry-run-shutdown";
    } else {
      // Parsing goes on after this, so a wrong option later on still sets the error.
      options.help = true;
    }
    return "";
  }
  // The chain below ends in a plain else that handles --run-ms. A new option needs both an entry
  // here and its own branch, or its value would be read as milliseconds.
  const bool known = name == "--module" || name == "--resources" || name == "--data" ||
                     name == "--config" || name == "--music" || name == "--speed-limit" ||
                     name == "--run-ms" || name == "--catalogue";
  if (!known) return "unknown option " + name;
  const std::optional<std::string> value = reader.Value();
  if (!value) return "missing value after " + name;
  if (name == "--module") {
    options.module_path = *value;
  } else if (name == "--resources") {
    options.resource_dir = *value;
    // An empty value is accepted for this option, and back() must not be called on an empty
    // string.
    if (!options.resource_dir.empty() && options.resource_dir.back() != '/')
      options.resource_dir += '/';
  } else if (value->empty()) {
    return name + " needs a value";
  } else if (name == "--data") {
    options.data_folder = Absolute(*value);
  } else if (name == "--config") {
    // ":memory:" is a marker that HostStorage compares literally; Absolute would turn it into a
    // file path.
    options.config_path = *value == ":memory:" ? *value : Absolute(*value);
  } else if (name == "--catalogue") {
    options.catalogue_url = *value;
  } else if (name == "--music") {
    // Repeats add a root, whereas a repeated --data or --config replaces the earlier value.
    options.music_roots.push_back(Absolute(*value));
  } else if (name == "--speed-limit") {
    long long bytes = 0;
    if (!ParseCount(*value, std::numeric_limits<std::int64_t>::max(), bytes))
      return "--speed-limit needs a number of bytes per second";
    options.speed_limit = bytes;
  } else {
    long long ms = 0;
    // The limit is that of int, the type of run_ms: 3000000000 is above 2147483647 and gives the
    // error.
    if (!ParseCount(*value, std::numeric_limits<int>::max(), ms))
      return "--run-ms needs a number of milliseconds";
    options.run_ms = static_cast<int>(ms);
  }
  return "";
}

}  // namespace

// Stops at the first error; options read before it keep their values.
HostOptions HostOptions::Parse(int argc, char** argv) {
  HostOptions options;
  const std::string program = ProgramFolder();
  options.resource_dir = program;
  options.module_path = program + "libUIDownload.so";
  ArgumentReader reader(argc, argv);
  while (options.error.empty() && reader.Next()) options.error = ReadOption(reader, options);
  return options;
}

const char* HostOptions::Usage() {
  return "usage: jxhost [OPTION]...\n"
         "Shows the download channel and runs until it is stopped (Ctrl+C or SIGTERM).\n"
         "\n"
         "  --data DIR          the data folder: settings, task and library stores, logs\n"
         "                      (default: uidownload in $XDG_DATA_HOME or ~/.local/share)\n"
         "  --config FILE       the settings store instead of config.db in the data folder;\n"
         "                      :memory: keeps settings in memory only; without --data the\n"
         "                      data folder is the folder of FILE (default: DIR/config.db)\n"
         "  --music DIR         a music root of the local library; repeat it for more\n"
         "                      (default: $HOME/Music)\n"
         "  --speed-limit N     bytes per second that the catalogue server sends, 0 for no\n"
         "                      limit (default: 0)\n"
         "  --dry-run-shutdown  a timed shutdown only prints what it would do (default)\n"
         "  --really-shutdown   a timed shutdown really powers the computer off\n"
         "  --run-ms N          stops after N milliseconds, 0 to run until stopped (default: 0)\n"
         "  --module PATH       the channel plug-in (default: libUIDownload.so beside jxhost)\n"
         "  --resources DIR     the folder that holds skin/base (default: jxhost's folder)\n"
         "  --catalogue URL     for tests: downloads come from the catalogue server at URL\n"
         "                      (http://127.0.0.1:PORT/) instead of jxhost's own\n"
         "  --help              prints this text and touches nothing\n"
         "\n"
         "An option's value may also follow an equals sign (--data=DIR).\n"
         "\n"
         "example:\n"
         "  jxhost --data /tmp/jx --music ~/Music --music /media/usb/Music --speed-limit 200000\n";
}
