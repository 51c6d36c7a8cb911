/*
 * Checks an address and hands it to xdg-open as a single argument, without waiting for that
 * program to finish.
 */
#include "BrowserLauncher.h"

#include <spawn.h>

#include <cstdio>
#include <vector>

extern char** environ;

namespace frontend {

bool BrowserLauncher::IsWebAddress(const std::string& url) {
  const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  // Control characters and spaces have no place in an address we print.
  for (unsigned char c : url) {
    // The unsigned type matters: bytes above 0x7F would be negative as signed char and be refused
    // as control characters.
    if (c <= ' ' || c == 0x7F) return false;
  }
  return scheme;
}

bool BrowserLauncher::Open(const std::string& url) {
  if (!IsWebAddress(url)) {
    std::fprintf(stderr, "jxhost: refusing to open '%s' in a browser\n", url.c_str());
    return false;
  }
  std::string program = "xdg-open";
  std::string address = url;
  std::vector<char*> argv = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "jxhost: cannot start xdg-open; open %s yourself\n", url.c_str());
    return false;
  }
  // True means that xdg-open was started, not that a page was shown.
  return true;
}

}  // namespace frontend
