#include "TaskStore.h"

#include <sqlite3.h>

#include <utility>

namespace modules {

namespace {

constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS tasks ("
    " id INTEGER PRIMARY KEY, list TEXT NOT NULL, position INTEGER NOT NULL,"
    " rid TEXT, name TEXT, artist TEXT, album TEXT, charge INTEGER, cloud INTEGER,"
    " level INTEGER, state INTEGER, progress INTEGER, size INTEGER, path TEXT,"
    " format INTEGER, resource TEXT, validator TEXT, suffix TEXT, label TEXT,"
    " finished_at INTEGER);"
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);";

constexpr const char* kColumns =
    "list, position, rid, name, artist, album, charge, cloud, level, state, progress, size,"
    " path, format, resource, validator, suffix, label, finished_at";

using core::SqlStatement;

bool PrepareSchema(sqlite3* db) {
  return sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
         SqlStatement(db, std::string("SELECT id, ") + kColumns + " FROM tasks").ok();
}

core::SqliteFile::Options FileOptions() {
  core::SqliteFile::Options options;
  options.name = "tasks";
  options.contents = "task lists";
  options.busy_timeout_ms = kBusyTimeoutMs;
  options.prepare = PrepareSchema;
  options.tables = {"tasks", "settings"};
  return options;
}

// Binds the task's fields in the order of kColumns, from `first`.
void BindTask(SqlStatement& statement, const StoredTask& task, int first) {
  int i = first;
  statement.Bind(i++, task.list);
  statement.Bind(i++, static_cast<std::int64_t>(task.position));
  statement.Bind(i++, task.rid);
  statement.Bind(i++, task.name);
  statement.Bind(i++, task.artist);
  statement.Bind(i++, task.album);
  statement.Bind(i++, static_cast<std::int64_t>(task.charge));
  statement.Bind(i++, static_cast<std::int64_t>(task.cloud));
  statement.Bind(i++, static_cast<std::int64_t>(task.level));
  statement.Bind(i++, static_cast<std::int64_t>(task.state));
  statement.Bind(i++, static_cast<std::int64_t>(task.progress));
  statement.Bind(i++, task.size);
  statement.Bind(i++, task.path);
  statement.Bind(i++, static_cast<std::int64_t>(task.format));
  statement.Bind(i++, task.resource);
  statement.Bind(i++, task.validator);
  statement.Bind(i++, task.suffix);
  statement.Bind(i++, task.label);
  statement.Bind(i++, task.finished_at);
}

}  // namespace

TaskStore::TaskStore(std::string path) : file_(std::move(path), FileOptions()) {}

std::vector<StoredTask> TaskStore::Load() const {
  std::vector<StoredTask> tasks;
  SqlStatement select(file_.db(), std::string("SELECT id, ") + kColumns +
                            " FROM tasks ORDER BY list, position, id");
  while (select.Step() == SQLITE_ROW) {
    StoredTask task;
    int i = 0;
    task.id = select.Int(i++);
    task.list = select.Text(i++);
    task.position = static_cast<int>(select.Int(i++));
    task.rid = select.Text(i++);
    task.name = select.Text(i++);
    task.artist = select.Text(i++);
    task.album = select.Text(i++);
    task.charge = static_cast<int>(select.Int(i++));
    task.cloud = select.Int(i++) != 0;
    task.level = static_cast<int>(select.Int(i++));
    task.state = static_cast<int>(select.Int(i++));
    task.progress = static_cast<int>(select.Int(i++));
    task.size = select.Int(i++);
    task.path = select.Text(i++);
    task.format = static_cast<int>(select.Int(i++));
    task.resource = select.Text(i++);
    task.validator = select.Text(i++);
    task.suffix = select.Text(i++);
    task.label = select.Text(i++);
    task.finished_at = select.Int(i++);
    tasks.push_back(std::move(task));
  }
  return tasks;
}

std::int64_t TaskStore::Insert(const StoredTask& task) {
  SqlStatement insert(file_.db(), std::string("INSERT INTO tasks (") + kColumns +
                            ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  BindTask(insert, task, 1);
  if (insert.Step() != SQLITE_DONE) {
    file_.Report(std::string("task not stored: ") + sqlite3_errmsg(file_.db()));
    return 0;
  }
  return sqlite3_last_insert_rowid(file_.db());
}

void TaskStore::Update(const StoredTask& task) {
  SqlStatement update(file_.db(),
                   "UPDATE tasks SET list=?, position=?, rid=?, name=?, artist=?, album=?,"
                   " charge=?, cloud=?, level=?, state=?, progress=?, size=?, path=?, format=?,"
                   " resource=?, validator=?, suffix=?, label=?, finished_at=? WHERE id=?");
  BindTask(update, task, 1);
  update.Bind(20, task.id);
  if (update.Step() != SQLITE_DONE) {
    file_.Report(std::string("task not updated: ") + sqlite3_errmsg(file_.db()));
  }
}

void TaskStore::Remove(std::int64_t id) {
  SqlStatement remove(file_.db(), "DELETE FROM tasks WHERE id=?");
  remove.Bind(1, id);
  remove.Step();
}

void TaskStore::SetRows(const std::string& list, const std::vector<std::int64_t>& ids) {
  InTransaction([&] {
    SqlStatement update(file_.db(), "UPDATE tasks SET list=?, position=? WHERE id=?");
    for (size_t row = 0; row < ids.size(); ++row) {
      update.Reset();
      update.Bind(1, list);
      update.Bind(2, static_cast<std::int64_t>(row));
      update.Bind(3, ids[row]);
      update.Step();
    }
  });
}

std::optional<std::string> TaskStore::GetSetting(const std::string& key) const {
  SqlStatement select(file_.db(), "SELECT value FROM settings WHERE key=?");
  select.Bind(1, key);
  if (select.Step() != SQLITE_ROW) return std::nullopt;
  return select.Text(0);
}

void TaskStore::SetSetting(const std::string& key, const std::string& value) {
  SqlStatement upsert(file_.db(),
                   "INSERT INTO settings (key, value) VALUES (?, ?)"
                   " ON CONFLICT(key) DO UPDATE SET value=excluded.value");
  upsert.Bind(1, key);
  upsert.Bind(2, value);
  if (upsert.Step() != SQLITE_DONE) {
    file_.Report(std::string("setting not stored: ") + sqlite3_errmsg(file_.db()));
  }
}

}  // namespace modules
