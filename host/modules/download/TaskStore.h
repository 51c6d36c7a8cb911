// The download module's store on SQLite in the data folder: every task with
// its list, row, song fields, state, progress and resume validator, and the
// module's own settings (save folder, its history, transfer limit). Writes
// are durable when a call returns. The file opens as every store's does
// (core::SqliteFile): a damaged one is moved aside and its readable rows go
// on in a fresh one; a path that cannot be opened gives a store in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/SqliteFile.h"

namespace modules {

struct StoredTask {
  std::int64_t id = 0;
  std::string list;
  int position = 0;
  std::string rid;
  std::string name;
  std::string artist;
  std::string album;
  int charge = 0;
  bool cloud = false;
  int level = 1;
  int state = 0;
  int progress = 0;
  std::int64_t size = 0;
  std::string path;
  int format = 0;
  std::string resource;
  std::string validator;
  std::string suffix;
  std::string label;
  std::int64_t finished_at = 0;
};

class TaskStore {
 public:
  explicit TaskStore(std::string path);
  TaskStore(const TaskStore&) = delete;
  TaskStore& operator=(const TaskStore&) = delete;

  bool in_memory() const { return file_.in_memory(); }

  // Every task, by list and row.
  std::vector<StoredTask> Load() const;
  // Stores a new task and gives its id.
  std::int64_t Insert(const StoredTask& task);
  void Update(const StoredTask& task);
  void Remove(std::int64_t id);
  // The rows of `list`, in one transaction: ids[i] is at row i.
  void SetRows(const std::string& list, const std::vector<std::int64_t>& ids);

  // Runs `work` as one transaction, so that a batch of changes costs one
  // commit; transactions nest.
  template <typename Work>
  void InTransaction(Work&& work) {
    Exec("SAVEPOINT batch");
    work();
    Exec("RELEASE batch");
  }

  std::optional<std::string> GetSetting(const std::string& key) const;
  void SetSetting(const std::string& key, const std::string& value);

 private:
  bool Exec(const char* sql) { return file_.Exec(sql); }

  core::SqliteFile file_;
};

}  // namespace modules
