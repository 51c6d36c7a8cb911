#include "StopSignals.h"

#include <pthread.h>
#include <signal.h>

#include "os/UiLoop.h"

namespace frontend {

namespace {

sigset_t StopSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  // Used only to wake the waiter when the host ends on its own.
  sigaddset(&set, SIGUSR2);
  return set;
}

}  // namespace

void StopSignals::Block() {
  sigset_t set = StopSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

StopSignals::StopSignals(os::UiLoop* loop) {
  waiter_ = std::thread([loop] {
    sigset_t set = StopSet();
    int signal = 0;
    sigwait(&set, &signal);
    if (signal != SIGUSR2) loop->Quit();
  });
}

StopSignals::~StopSignals() {
  pthread_kill(waiter_.native_handle(), SIGUSR2);
  waiter_.join();
}

}  // namespace frontend
