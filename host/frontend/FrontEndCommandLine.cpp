/*
 * Splits one command line between the front end and the host. Extract runs first and takes out the
 * options it knows, so the host's own parser sees only what is left; Options then turns the result
 * into the settings for FrontEnd.
 */
#include "FrontEndCommandLine.h"

#include <cstdlib>

namespace frontend {

FrontEndCommandLine FrontEndCommandLine::Extract(int& argc, char** argv) {
  FrontEndCommandLine line;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--open") {
      line.open = true;
    } else if (arg == "--test-queries") {
      line.test_queries = true;
    } else if (arg == "--port") {
      char* end = nullptr;
      // With the value missing, `end` stays null; the first test below then stops before anything
      // is dereferenced. "80x" leaves `end` at the x and is refused.
      const long port = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : -1;
      if (i + 1 >= argc || *argv[i + 1] == '\0' || *end != '\0' || port < 0 || port > 65535) {
        line.error = "--port needs a port number (0 to 65535)";
      } else {
        line.port = static_cast<int>(port);
      }
      ++i;
    } else {
      argv[kept++] = argv[i];
    }
  }
  // "jxhost --port 8080 --foo" shrinks from 4 arguments to 2, and the list stays null-terminated.
  argc = kept;
  argv[argc] = nullptr;
  return line;
}

const char* FrontEndCommandLine::Usage() {
  return "\nThe browser front end:\n"
         "  --port N            listen on 127.0.0.1:N (default: a free port)\n"
         "  --open              start the default browser on the printed address\n"
         "  --test-queries      answer the end-to-end tests' queries\n";
}

FrontEndOptions FrontEndCommandLine::Options(const std::string& resource_dir,
                                             bool dry_run_shutdown) const {
  FrontEndOptions options;
  options.port = port;
  options.resource_dir = resource_dir;
  options.test_queries = test_queries;
  options.shutdown = dry_run_shutdown ? ShutdownMode::kDryRun : ShutdownMode::kReal;
  return options;
}

}  // namespace frontend
