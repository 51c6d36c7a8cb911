/*
 * Runs posted closures on one thread, fed by a bounded queue. One mutex guards the queue and both
 * flags, and a single condition variable serves posters, drainers and the worker, so notifications
 * wake all waiters and each checks its own condition again.
 */
#include "library/SerialWorker.h"

#include <utility>

namespace modules {

SerialWorker::SerialWorker(size_t max_waiting)
    : max_waiting_(max_waiting), thread_([this] { Run(); }) {}

SerialWorker::~SerialWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void SerialWorker::Post(std::function<void()> work) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < max_waiting_; });
    waiting_.push_back(std::move(work));
  }
  changed_.notify_all();
}

void SerialWorker::Drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

void SerialWorker::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return quit_ || !waiting_.empty(); });
    // Quitting ends the loop only once the queue is empty.
    if (waiting_.empty()) return;
    std::function<void()> work = std::move(waiting_.front());
    waiting_.pop_front();
    busy_ = true;
    // The closure runs unlocked so that others can post meanwhile; busy_ keeps Drain waiting
    // although the queue may already be empty.
    lock.unlock();
    changed_.notify_all();
    work();
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace modules
