/*
 * Opens an address by writing a small redirecting page and passing its path to the opener program.
 * Open checks the address, replaces any earlier page, then spawns the opener without waiting for
 * it. The page has to outlive the opener's reading of it, so it stays until the next Open or the
 * destructor; WaitForOpener is there for callers that need the exit status.
 */
#include "BrowserLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace frontend {

namespace {

// Needed because the address stands inside quoted attributes: "?a=1&b=2" is written as
// "?a=1&amp;b=2", which the browser turns back.
std::string EscapeAttribute(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '"': escaped += "&quot;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// Leaves for the address at once; the link is for a browser that ignores the
// refresh.
std::string LauncherPage(const std::string& url) {
  const std::string address = EscapeAttribute(url);
  return "<!doctype html>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"referrer\" content=\"no-referrer\">\n"
         "<meta http-equiv=\"refresh\" content=\"0; url=" + address + "\">\n"
         "<title>jxhost</title>\n<a href=\"" + address + "\">jxhost</a>\n";
}

}  // namespace

BrowserLauncher::BrowserLauncher(std::string opener, std::filesystem::path folder)
    : opener_(std::move(opener)), folder_(std::move(folder)) {}

BrowserLauncher::~BrowserLauncher() {
  // WNOHANG collects an opener that has already ended without holding up the host for one still
  // running.
  if (child_ > 0) waitpid(child_, nullptr, WNOHANG);
  std::error_code ignored;
  if (!page_.empty()) std::filesystem::remove(page_, ignored);
}

bool BrowserLauncher::IsWebAddress(const std::string& url) {
  const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  // Control characters and spaces have no place in an address we print.
  for (unsigned char c : url) {
    // Reading the bytes as unsigned keeps those from 0x80 up, as in UTF-8 text, from turning
    // negative and failing this test.
    if (c <= ' ' || c == 0x7F) return false;
  }
  return scheme;
}

std::filesystem::path BrowserLauncher::LauncherFolder(const std::filesystem::path& fallback) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  // A relative or vanished runtime folder is passed over.
  if (runtime && *runtime == '/' && std::filesystem::is_directory(runtime, error)) return runtime;
  if (!fallback.empty()) return fallback;
  return std::filesystem::temp_directory_path(error);
}

bool BrowserLauncher::Open(const std::string& url) {
  if (!IsWebAddress(url)) {
    std::fprintf(stderr, "jxhost: refusing to open '%s' in a browser\n", url.c_str());
    return false;
  }
  if (!WritePage(url)) return false;
  std::string program = opener_;
  std::string file = page_.string();
  // The argument vector points into these two local strings, so they must live until the spawn
  // call returns.
  std::vector<char*> argv = {program.data(), file.data(), nullptr};
  // posix_spawnp searches PATH and returns an error number, with 0 for success. On failure child_
  // goes back to 0, so that nothing waits for a process that never started.
  if (posix_spawnp(&child_, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    child_ = 0;
    std::fprintf(stderr, "jxhost: cannot start %s; open the printed address yourself\n",
                 opener_.c_str());
    return false;
  }
  return true;
}

bool BrowserLauncher::WritePage(const std::string& url) {
  std::error_code ignored;
  if (!page_.empty()) std::filesystem::remove(page_, ignored);
  page_.clear();
  // mkstemps makes the file 0600 with a name no one can guess or plant first.
  std::string name = (folder_ / "jxhost-open-XXXXXX.html").string();
  // The 5 is the length of ".html", the suffix to keep; the X characters before it are replaced in
  // place, so name then holds the real path.
  const int fd = mkstemps(name.data(), 5);
  if (fd < 0) {
    std::fprintf(stderr, "jxhost: cannot write the browser's launcher page in %s\n",
                 folder_.c_str());
    return false;
  }
  // Stored before the write, so that a page left incomplete is still removed later.
  page_ = name;
  const std::string text = LauncherPage(url);
  // A short write counts as failure, since half a page might not redirect.
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  if (!written) {
    std::fprintf(stderr, "jxhost: cannot write the browser's launcher page %s\n", name.c_str());
    return false;
  }
  return true;
}

int BrowserLauncher::WaitForOpener() {
  if (child_ <= 0) return -1;
  int status = 0;
  pid_t ended = 0;
  // A signal can interrupt the wait, which is then simply repeated.
  while ((ended = waitpid(child_, &status, 0)) < 0 && errno == EINTR) {
  }
  // The child is collected now, so a second call returns -1 and the destructor does not wait for
  // it.
  child_ = 0;
  if (ended < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace frontend
