/*
 * Keeps two parallel sequences per list, the owned tasks and the raw pointers in the
 * CSongListBase, and changes them together in Append, Take and Sort. Rows are plain indexes into
 * both, so a row number is good only until the next such change, while a task's address stays the
 * same as it moves between lists. The constructor makes all entries; later lookups use find or at,
 * so no name is added.
 */
#include "TaskLists.h"

#include <algorithm>

namespace modules {

TaskLists::TaskLists() {
  for (const char* name : {kDownloading, kDownloaded, kFailed}) {
    lists_[name].list = std::make_unique<CSongListBase>(name);
  }
}

TaskLists::~TaskLists() = default;

CSongListBase* TaskLists::List(const std::string& list) {
  auto it = lists_.find(list);
  return it == lists_.end() ? nullptr : it->second.list.get();
}

const std::vector<std::unique_ptr<DownloadTask>>& TaskLists::Tasks(
    const std::string& list) const {
  // A shared empty vector gives the reference something to refer to when the name is unknown.
  static const std::vector<std::unique_ptr<DownloadTask>> kNone;
  auto it = lists_.find(list);
  return it == lists_.end() ? kNone : it->second.tasks;
}

DownloadTask* TaskLists::At(const std::string& list, int row) {
  auto it = lists_.find(list);
  if (it == lists_.end() || row < 0 || row >= static_cast<int>(it->second.tasks.size())) {
    return nullptr;
  }
  return it->second.tasks[row].get();
}

int TaskLists::RowOf(const std::string& list, const CSongInfoBase* task) const {
  const auto& tasks = Tasks(list);
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (tasks[i].get() == task) return static_cast<int>(i);
  }
  return -1;
}

bool TaskLists::Locate(const CSongInfoBase* task, std::string& list, int& row) const {
  if (!task) return false;
  for (const auto& [name, entry] : lists_) {
    const int found = RowOf(name, task);
    if (found >= 0) {
      list = name;
      row = found;
      return true;
    }
  }
  return false;
}

TaskLists::Rows TaskLists::ValidRows(const std::string& list, const Rows& rows) const {
  const int count = static_cast<int>(Tasks(list).size());
  Rows valid;
  for (int row : rows) {
    if (row >= 0 && row < count) valid.push_back(row);
  }
  // unique drops only neighbouring repeats, hence the sort first: {3, 1, 1, 9} with four rows
  // gives {1, 3}.
  std::sort(valid.begin(), valid.end());
  valid.erase(std::unique(valid.begin(), valid.end()), valid.end());
  return valid;
}

DownloadTask* TaskLists::Append(const std::string& list, std::unique_ptr<DownloadTask> task) {
  Entry& entry = lists_.at(list);
  task->SetParent(entry.list.get());
  // The raw pointer is taken before the move below, which empties task.
  entry.list->GetSongInfoVector().push_back(task.get());
  entry.tasks.push_back(std::move(task));
  return entry.tasks.back().get();
}

// The row must already be valid, as from ValidRows or a successful RowOf; at throws for an unknown
// list name. Ownership passes to the caller.
std::unique_ptr<DownloadTask> TaskLists::Take(const std::string& list, int row) {
  Entry& entry = lists_.at(list);
  std::unique_ptr<DownloadTask> task = std::move(entry.tasks[row]);
  entry.tasks.erase(entry.tasks.begin() + row);
  auto& songs = entry.list->GetSongInfoVector();
  songs.erase(songs.begin() + row);
  task->SetParent(nullptr);
  return task;
}

void TaskLists::Relist(Entry& entry) {
  std::vector<CSongInfoBase*>& songs = entry.list->GetSongInfoVector();
  songs.clear();
  for (const auto& task : entry.tasks) songs.push_back(task.get());
}

}  // namespace modules
