// Starts the desktop's browser on the main view without putting the address
// in any process's arguments, where every local user reads it (`ps`,
// /proc/PID/cmdline): the address, secret and all, goes into a launcher page
// that only its owner may read, and the opener is given that file's name.
// Only http(s) addresses are opened, with an argument vector (never a shell).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace frontend {

class BrowserLauncher {
 public:
  // `opener`: the program that shows a file in the browser ("xdg-open");
  // `folder`: where the launcher page is written.
  BrowserLauncher(std::string opener, std::filesystem::path folder);
  BrowserLauncher(const BrowserLauncher&) = delete;
  BrowserLauncher& operator=(const BrowserLauncher&) = delete;
  // Removes the launcher page.
  ~BrowserLauncher();

  static bool IsWebAddress(const std::string& url);
  // The user's own runtime folder ($XDG_RUNTIME_DIR), else `fallback` when
  // given, else the temporary folder.
  static std::filesystem::path LauncherFolder(const std::filesystem::path& fallback);

  // False when the address is refused, the page cannot be written or no
  // opener could be started.
  bool Open(const std::string& url);
  // The launcher page of the last Open (mode 0600), empty before.
  const std::filesystem::path& page() const { return page_; }
  // Waits for the opener to end: its exit status, or -1 when none runs.
  int WaitForOpener();

 private:
  bool WritePage(const std::string& url);

  std::string opener_;
  std::filesystem::path folder_;
  std::filesystem::path page_;
  pid_t child_ = 0;
};

}  // namespace frontend
