// The front end's options of jxhost, taken out of the command line before
// the host reads its own:
//   --port N         listen on 127.0.0.1:N (default: a free port)
//   --open           start the default browser on the address
//   --test-queries   answer the end-to-end tests' queries
#pragma once

#include <string>

#include "FrontEnd.h"

namespace frontend {

struct FrontEndCommandLine {
  int port = 0;
  bool open = false;
  bool test_queries = false;
  std::string error;

  // Removes the front end's options from `argv` (`argc` shrinks).
  static FrontEndCommandLine Extract(int& argc, char** argv);
  static const char* Usage();

  // `dry_run_shutdown`: the host only pretends to shut the computer down.
  FrontEndOptions Options(const std::string& resource_dir, bool dry_run_shutdown) const;
};

}  // namespace frontend
