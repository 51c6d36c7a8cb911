// A thread that runs closures one after another in the order they were
// posted. The scanner hands it the writing of each batch, so that reading
// the next files' tags and storing the last ones overlap. Posting waits
// while `max_waiting` closures are queued, so a fast producer cannot run
// far ahead. Destruction runs what is queued, then joins.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace modules {

class SerialWorker {
 public:
  explicit SerialWorker(size_t max_waiting);
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;
  ~SerialWorker();

  void Post(std::function<void()> work);
  // Returns once everything posted before has run.
  void Drain();

 private:
  void Run();

  const size_t max_waiting_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> waiting_;
  bool busy_ = false;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace modules
