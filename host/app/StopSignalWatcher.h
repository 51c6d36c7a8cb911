// Turns SIGINT and SIGTERM into a call on a watcher thread, so that the host
// can post its Quit into the UI loop: the signal handler only writes the
// signal's number into a pipe (the self-pipe trick) and touches nothing else.
// While the watcher exists it owns both signals' handlers; its destructor
// puts the previous handlers back and ends the thread.
#pragma once

#include <signal.h>

#include <functional>
#include <thread>

class StopSignalWatcher {
 public:
  // Runs on the watcher thread, once per signal received.
  using StopCallback = std::function<void(int signal)>;

  explicit StopSignalWatcher(StopCallback on_stop);
  StopSignalWatcher(const StopSignalWatcher&) = delete;
  StopSignalWatcher& operator=(const StopSignalWatcher&) = delete;
  ~StopSignalWatcher();

  // False when the pipe or the thread could not be made; the signals then
  // keep their previous handlers.
  bool watching() const { return watching_; }

  // "SIGINT", "SIGTERM", or "a signal" for any other.
  static const char* Name(int signal);

 private:
  static void OnSignal(int signal);
  void Watch();

  StopCallback on_stop_;
  int read_fd_ = -1;
  bool watching_ = false;
  struct sigaction previous_int_ {};
  struct sigaction previous_term_ {};
  std::thread thread_;
};
