// SIGINT and SIGTERM, turned into a call on the watcher's thread.
#include "StopSignalWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// volatile sig_atomic_t is the type the language allows a signal handler to write.
volatile std::sig_atomic_t g_earlier_handler_calls = 0;

void EarlierHandler(int) { g_earlier_handler_calls = g_earlier_handler_calls + 1; }

TEST(StopSignalWatcherTest, SignalsReachTheWatcherThreadAndTheEarlierHandlerComesBack) {
  struct sigaction earlier {};
  earlier.sa_handler = &EarlierHandler;
  sigemptyset(&earlier.sa_mask);
  // Signal actions belong to the whole process, so the test runner's own are saved here and
  // restored at the end.
  struct sigaction saved_int {}, saved_term {};
  sigaction(SIGINT, &earlier, &saved_int);
  sigaction(SIGTERM, &earlier, &saved_term);

  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<int> signals;
  std::thread::id caller;
  {
    // The callback may take a lock and grow a vector because it runs on an ordinary thread; inside
    // a signal handler neither would be allowed.
    StopSignalWatcher watcher([&](int signal) {
      std::lock_guard<std::mutex> lock(mutex);
      signals.push_back(signal);
      caller = std::this_thread::get_id();
      arrived.notify_all();
    });
    ASSERT_TRUE(watcher.watching());
    // raise returns after the handler has run on this thread, so the order of the two signals is
    // fixed.
    std::raise(SIGTERM);
    std::raise(SIGINT);
    // Declared after the watcher, so the lock is released before the watcher is destroyed, and the
    // callback's thread cannot be left waiting for it.
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(
        arrived.wait_for(lock, std::chrono::seconds(10), [&] { return signals.size() == 2; }));
  }
  EXPECT_EQ(signals, (std::vector<int>{SIGTERM, SIGINT}));
  EXPECT_NE(caller, std::this_thread::get_id()) << "never on the thread that was interrupted";
  EXPECT_EQ(g_earlier_handler_calls, 0);

  // The watcher is gone by now, so the count goes from 0 to exactly 1.
  std::raise(SIGINT);
  EXPECT_EQ(g_earlier_handler_calls, 1) << "the watcher put the earlier handler back";
  sigaction(SIGINT, &saved_int, nullptr);
  sigaction(SIGTERM, &saved_term, nullptr);
}

}  // namespace
