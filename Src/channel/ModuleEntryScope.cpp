#include "channel/ModuleEntryScope.h"

#include <utility>
#include <vector>

namespace {

int g_entry_depth = 0;
std::vector<std::function<void()>>& DeferredWork() {
  static std::vector<std::function<void()>> work;
  return work;
}

}  // namespace

ModuleEntryScope::ModuleEntryScope() { ++g_entry_depth; }

ModuleEntryScope::~ModuleEntryScope() {
  if (g_entry_depth > 1) {
    --g_entry_depth;
    return;
  }
  // Still inside while the deferred work runs, so that what it starts is
  // deferred behind it instead of running under it.
  while (!DeferredWork().empty()) {
    std::vector<std::function<void()>> work = std::exchange(DeferredWork(), {});
    for (auto& step : work) step();
  }
  --g_entry_depth;
}

bool ModuleEntryScope::IsInside() { return g_entry_depth > 0; }

void ModuleEntryScope::RunWhenLeft(std::function<void()> work) {
  if (!IsInside()) {
    work();
    return;
  }
  DeferredWork().push_back(std::move(work));
}
