/*
 * Holds a batch's finished and failed tasks as pointers it does not own; a failed task that later
 * finishes counts as finished.
 */
#include "DownloadBatch.h"

#include <algorithm>

namespace modules {

void DownloadBatch::Begin(std::int64_t now_seconds) {
  if (active_) return;
  active_ = true;
  start_ = now_seconds;
}

void DownloadBatch::AddFinished(CSongInfoBase* task) {
  failed_.erase(task);
  finished_.insert(task);
}

void DownloadBatch::AddFailed(CSongInfoBase* task) { failed_.insert(task); }

void DownloadBatch::Forget(CSongInfoBase* task) {
  finished_.erase(task);
  failed_.erase(task);
}

int DownloadBatch::ElapsedSeconds(std::int64_t now_seconds) const {
  // A clock set back during the batch gives 0, not a negative time.
  return static_cast<int>(std::max<std::int64_t>(0, now_seconds - start_));
}

void DownloadBatch::Reset() {
  active_ = false;
  finished_.clear();
  failed_.clear();
}

}  // namespace modules
