// Starts the desktop's default browser on an address, with an argument
// vector (never a shell), and only for http(s) addresses.
#pragma once

#include <string>

namespace frontend {

class BrowserLauncher {
 public:
  static bool IsWebAddress(const std::string& url);
  // False when the address is refused or no browser could be started.
  static bool Open(const std::string& url);
};

}  // namespace frontend
