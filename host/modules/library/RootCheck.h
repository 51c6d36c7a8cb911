// The library's look at its music roots without a click: the scan it asks
// the scanner for and where that scan stands. The scanner runs jobs in the
// order they were asked for, so the module tells the check's results from
// those of the scans a person started by the order of the jobs it queued.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "library/LibraryScanner.h"

namespace modules {

class RootCheck {
 public:
  // What a queued job of the scanner is, in the order they run.
  enum class Job { kScan, kRootCheck };

  // Arms the check; it starts when the library is ready.
  void Arm() { armed_ = true; }
  // True once, when an armed check is due.
  bool TakeArmed();

  // The scan of `roots` as a check makes it: held to the devices the roots
  // were recorded on, as the automatic scans are.
  static ScanRequest Request(const std::vector<std::string>& roots);

  void Queued(Job job);
  // The job whose results arrive now (the oldest one not finished).
  Job Current() const;
  // The current job ended; returns it.
  Job Finished();
  bool running() const;

 private:
  bool armed_ = false;
  std::deque<Job> jobs_;
};

}  // namespace modules
