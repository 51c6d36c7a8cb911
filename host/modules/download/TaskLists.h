// The three task lists of the download module and the records they own:
// "正在下载" (running, waiting, paused, failed), "已下载" (finished) and
// "下载失败". Each list's CSongListBase holds the same records in the same
// order, and every record's parent is its list.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DownloadTask.h"
#include "datadef/SongListBase.h"

namespace modules {

class TaskLists {
 public:
  using Rows = std::vector<int>;

  static constexpr const char* kDownloading = "正在下载";
  static constexpr const char* kDownloaded = "已下载";
  static constexpr const char* kFailed = "下载失败";

  TaskLists();
  TaskLists(const TaskLists&) = delete;
  TaskLists& operator=(const TaskLists&) = delete;
  ~TaskLists();

  bool Has(const std::string& list) const { return lists_.count(list) != 0; }
  CSongListBase* List(const std::string& list);
  const std::vector<std::unique_ptr<DownloadTask>>& Tasks(const std::string& list) const;
  DownloadTask* At(const std::string& list, int row);
  int RowOf(const std::string& list, const CSongInfoBase* task) const;
  // The list and row of a record held here; false for a foreign pointer.
  bool Locate(const CSongInfoBase* task, std::string& list, int& row) const;
  // Valid rows of `list`, ascending and without repeats.
  Rows ValidRows(const std::string& list, const Rows& rows) const;

  DownloadTask* Append(const std::string& list, std::unique_ptr<DownloadTask> task);
  std::unique_ptr<DownloadTask> Take(const std::string& list, int row);
  template <typename Less>
  void Sort(const std::string& list, Less less);

 private:
  struct Entry {
    std::unique_ptr<CSongListBase> list;
    std::vector<std::unique_ptr<DownloadTask>> tasks;
  };
  void Relist(Entry& entry);

  std::map<std::string, Entry> lists_;
};

template <typename Less>
void TaskLists::Sort(const std::string& list, Less less) {
  auto it = lists_.find(list);
  if (it == lists_.end()) return;
  std::stable_sort(it->second.tasks.begin(), it->second.tasks.end(),
                   [&less](const auto& a, const auto& b) { return less(*a, *b); });
  Relist(it->second);
}

}  // namespace modules
