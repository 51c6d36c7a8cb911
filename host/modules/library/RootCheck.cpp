/*
 * Keeps a queue of job kinds beside the scanner's own: Queued adds at the back, Finished takes the
 * front off, and Current reads the front for results arriving in between.
 */
#include "library/RootCheck.h"

#include <algorithm>
#include <utility>

namespace modules {

bool RootCheck::TakeArmed() { return std::exchange(armed_, false); }

ScanRequest RootCheck::Request(const std::vector<std::string>& roots) {
  ScanRequest request;
  request.roots = roots;
  std::erase(request.roots, std::string());
  return request;
}

void RootCheck::Queued(Job job) { jobs_.push_back(job); }

// With nothing queued, results count as those of an ordinary scan.
RootCheck::Job RootCheck::Current() const { return jobs_.empty() ? Job::kScan : jobs_.front(); }

RootCheck::Job RootCheck::Finished() {
  const Job job = Current();
  if (!jobs_.empty()) jobs_.pop_front();
  return job;
}

bool RootCheck::running() const {
  return std::find(jobs_.begin(), jobs_.end(), Job::kRootCheck) != jobs_.end();
}

}  // namespace modules
