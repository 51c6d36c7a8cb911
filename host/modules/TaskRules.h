// What both download modules of the reference host (the persistent one and
// the in-memory one the test host stands on) decide alike about tasks: the
// key of a save folder, which tasks count as running or waiting, and the sort
// orders of the task list headers.
#pragma once

#include <string>

class CSongInfoBase;

namespace modules::task_rules {

// A save folder as the history and the tasks compare it.
std::string FolderKey(const std::string& folder);
bool RunsOrWaits(const CSongInfoBase& task);
// Sort keys of the task list headers.
bool IsSortKey(int key);
bool SortsBefore(const CSongInfoBase& a, const CSongInfoBase& b, int key);

}  // namespace modules::task_rules
