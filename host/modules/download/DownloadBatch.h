// One batch of downloads: from the first task that starts while the module
// is idle until nothing runs or waits. It collects the tasks that finished
// and failed in it, for the one OnAllTasksFinished that ends it.
#pragma once

#include <cstdint>
#include <set>

class CSongInfoBase;

namespace modules {

class DownloadBatch {
 public:
  using SongSet = std::set<CSongInfoBase*>;

  bool active() const { return active_; }
  // Begins a batch unless one runs.
  void Begin(std::int64_t now_seconds);
  void AddFinished(CSongInfoBase* task);
  void AddFailed(CSongInfoBase* task);
  // A record that goes away must not be reported.
  void Forget(CSongInfoBase* task);
  bool HasResults() const { return !finished_.empty() || !failed_.empty(); }
  const SongSet& finished() const { return finished_; }
  const SongSet& failed() const { return failed_; }
  int ElapsedSeconds(std::int64_t now_seconds) const;
  void Reset();

 private:
  bool active_ = false;
  std::int64_t start_ = 0;
  SongSet finished_;
  SongSet failed_;
};

}  // namespace modules
