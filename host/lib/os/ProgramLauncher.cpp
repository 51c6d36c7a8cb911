/*
 * Starts a program detached from the caller, and checks web addresses by their form. The launch
 * forks twice: the middle child starts a new session, forks the grandchild that becomes the
 * program, and exits at once so that the caller can reap it. A close-on-exec pipe then tells the
 * caller the outcome: an errno value means failure, end of file means success.
 */
#include "os/ProgramLauncher.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace os {

namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const std::size_t length = std::strlen(prefix);
  if (text.size() < length) return false;
  return std::equal(prefix, prefix + length, text.begin(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

bool LaunchProgram(const std::vector<std::string>& argv, std::string* error) {
  if (argv.empty() || argv.front().empty()) {
    if (error) *error = "no program";
    return false;
  }
  // Built before the fork: the child may only make async-signal-safe calls.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // The grandchild reports a failed exec through the pipe; a successful one
  // closes it.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  const pid_t child = fork();
  if (child < 0) {
    if (error) *error = std::strerror(errno);
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    // A second fork, so that the program is nobody's child to reap here.
    close(report[0]);
    setsid();
    const pid_t program = fork();
    if (program == 0) execvp(args[0], args.data());
    // execvp returns only on failure, so this runs in the grandchild after a failed exec or in the
    // middle child after a failed fork.
    if (program <= 0) {
      const int failure = errno;
      [[maybe_unused]] const ssize_t written = write(report[1], &failure, sizeof failure);
    }
    _exit(program == 0 ? 127 : 0);
  }
  // The caller's own write end must go first, or the read below would never see end of file.
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int failure = 0;
  ssize_t got = 0;
  do {
    got = read(report[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof failure)) {
    if (error) *error = argv.front() + ": " + std::strerror(failure);
    return false;
  }
  return true;
}

bool IsWebAddress(const std::string& address) {
  std::size_t host_start = 0;
  if (StartsWithNoCase(address, "http://")) {
    host_start = 7;
  } else if (StartsWithNoCase(address, "https://")) {
    host_start = 8;
  } else {
    return false;
  }
  const bool clean = std::none_of(address.begin(), address.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
  });
  const std::size_t host_end = address.find_first_of("/?#", host_start);
  const std::size_t host_length =
      (host_end == std::string::npos ? address.size() : host_end) - host_start;
  return clean && host_length > 0;
}

}  // namespace os
