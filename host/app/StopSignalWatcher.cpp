/*
 * The constructor opens a pipe, installs the handlers and starts the reading thread, which runs
 * the callback for each signal byte. The handler is static and finds the pipe through a global
 * descriptor, so that is set before the handlers go in; a signal that comes before the thread runs
 * waits in the pipe.
 */
#include "StopSignalWatcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace {

// The handler's end of the pipe; one watcher at a time owns it.
std::atomic<int> g_write_fd{-1};

// A byte that no signal has: the destructor's request to stop watching.
constexpr unsigned char kStopWatching = 0;

void WriteByte(int fd, unsigned char byte) {
  while (write(fd, &byte, 1) < 0 && errno == EINTR) {
  }
}

}  // namespace

StopSignalWatcher::StopSignalWatcher(StopCallback on_stop) : on_stop_(std::move(on_stop)) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    std::fprintf(stderr, "jxhost: no pipe for the stop signals: %s\n", std::strerror(errno));
    return;
  }
  read_fd_ = fds[0];
  g_write_fd = fds[1];
  struct sigaction action {};
  action.sa_handler = &StopSignalWatcher::OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &previous_int_);
  sigaction(SIGTERM, &action, &previous_term_);
  try {
    thread_ = std::thread(&StopSignalWatcher::Watch, this);
    watching_ = true;
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "jxhost: no thread for the stop signals: %s\n", error.what());
    // The pipe stays open on this path; read_fd_ is set, so the destructor closes it.
    sigaction(SIGINT, &previous_int_, nullptr);
    sigaction(SIGTERM, &previous_term_, nullptr);
  }
}

StopSignalWatcher::~StopSignalWatcher() {
  if (read_fd_ < 0) return;
  if (watching_) {
    sigaction(SIGINT, &previous_int_, nullptr);
    sigaction(SIGTERM, &previous_term_, nullptr);
    // Signal bytes already in the pipe are read before this one, so the callback can still run
    // until join returns.
    WriteByte(g_write_fd, kStopWatching);
    thread_.join();
  }
  close(g_write_fd.exchange(-1));
  close(read_fd_);
}

const char* StopSignalWatcher::Name(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "a signal";
  }
}

void StopSignalWatcher::OnSignal(int signal) {
  // write may change errno, which the code that the signal interrupted may be about to read.
  const int saved_errno = errno;
  const int fd = g_write_fd.load();
  if (fd >= 0) WriteByte(fd, static_cast<unsigned char>(signal));
  errno = saved_errno;
}

void StopSignalWatcher::Watch() {
  for (;;) {
    unsigned char byte = kStopWatching;
    const ssize_t got = read(read_fd_, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || byte == kStopWatching) return;
    on_stop_(byte);
  }
}
