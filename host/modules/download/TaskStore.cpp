/*
 * Keeps the download tasks and some key-value settings behind one SQLite connection, opened in the
 * constructor and closed in the destructor. Opening tries the given path, then the same path again
 * once a damaged file has been renamed out of the way, and at last a database in memory. The other
 * calls prepare their SQL in a Statement, bind values, step, and let the scope finalize it.
 * Reading and writing a task depend on one column order that several places have to share.
 */
#include "TaskStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

#include "JxLib/Diagnostics.h"
#include "core/PrivateFiles.h"

namespace modules {

namespace {

namespace fs = std::filesystem;

constexpr const char* kWhere = "modules::TaskStore";
constexpr int kBusyTimeoutMs = 2000;

// Runs at every open and leaves existing tables as they are. A column added here does not reach an
// older file, whose tasks table then fails the trial SELECT in Open.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS tasks ("
    " id INTEGER PRIMARY KEY, list TEXT NOT NULL, position INTEGER NOT NULL,"
    " rid TEXT, name TEXT, artist TEXT, album TEXT, charge INTEGER, cloud INTEGER,"
    " level INTEGER, state INTEGER, progress INTEGER, size INTEGER, path TEXT,"
    " format INTEGER, resource TEXT, validator TEXT, suffix TEXT, label TEXT,"
    " finished_at INTEGER);"
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);";

// The 19 columns besides id. BindTask, Load, the placeholders in Insert and the SET list in Update
// follow this order, so a column has to be added at the same place in each; SQLite sees only
// positions and would accept two swapped text fields.
constexpr const char* kColumns =
    "list, position, rid, name, artist, album, charge, cloud, level, state, progress, size,"
    " path, format, resource, validator, suffix, label, finished_at";

// One prepared statement, finalized with its scope.
class Statement {
 public:
  // A null connection or SQL that does not compile leaves statement_ null. Step then answers
  // SQLITE_MISUSE, so checking the result of the step also covers a failed prepare.
  Statement(sqlite3* db, const std::string& sql) {
    if (db) sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr);
  }
  // A copy would finalize the same statement twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(statement_); }

  bool ok() const { return statement_ != nullptr; }
  // Parameters count from 1, while the result columns of Text and Int count from 0.
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so `text` need not live until Step.
  void Bind(int index, const std::string& text) {
    sqlite3_bind_text(statement_, index, text.c_str(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
  }
  void Bind(int index, std::int64_t value) { sqlite3_bind_int64(statement_, index, value); }
  int Step() { return statement_ ? sqlite3_step(statement_) : SQLITE_MISUSE; }
  // A stepped statement takes new values only after a reset, and the reset alone would keep the
  // old ones bound.
  void Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  // Copies the text, because SQLite's buffer lasts only until the next step or reset. A NULL
  // column reads as "", just like a stored empty text.
  std::string Text(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    return text ? reinterpret_cast<const char*>(text) : "";
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// Binds the task's fields in the order of kColumns, from `first`.
void BindTask(Statement& statement, const StoredTask& task, int first) {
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

// SQLITE_NOTADB comes from a file whose header is not SQLite's, SQLITE_CORRUPT from one that is
// malformed further in.
bool IsDamaged(int rc) { return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB; }

}  // namespace

TaskStore::TaskStore(std::string path) : path_(std::move(path)) {
  if (Open()) return;
  // Only a file that opened and then failed its checks leaves db_ set. With db_ null the path
  // itself could not be opened, and renaming would not help.
  if (db_ && MoveAside() && Open()) return;
  Report(path_ + " cannot be opened; the task lists live in memory until the host ends");
  sqlite3_close(db_);
  db_ = nullptr;
  in_memory_ = true;
  // A memory database starts empty, so it needs the schema as well.
  if (sqlite3_open(":memory:", &db_) != SQLITE_OK || !Exec(kSchema)) {
    Report("no task store at all");
  }
}

TaskStore::~TaskStore() { sqlite3_close(db_); }

// False with db_ set when the file is there but damaged.
bool TaskStore::Open() {
  // Makes a second call possible; closing a null handle does nothing.
  sqlite3_close(db_);
  db_ = nullptr;
  std::error_code ignored;
  // The error can be ignored because a missing folder makes sqlite3_open fail just below.
  fs::create_directories(fs::path(path_).parent_path(), ignored);
  core::PrepareStoreFile(path_);
  if (sqlite3_open(path_.c_str(), &db_) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, and it must be closed. Setting
    // db_ to null also tells the constructor not to move the file aside.
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  // Waits up to two seconds for another connection's lock before a statement gives SQLITE_BUSY;
  // set first so that the checks below wait too.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Each write commits on its own; FULL makes it reach the disk first. A
  // damaged file fails here too and is reported once, by the caller.
  sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  Statement check(db_, "PRAGMA quick_check");
  const int rc = check.Step();
  // A sound file answers quick_check with a single row "ok"; any other text describes a problem.
  const bool damaged = !check.ok() || IsDamaged(rc) || (rc == SQLITE_ROW && check.Text(0) != "ok");
  // The schema goes first, since a fresh file has no tasks table to select from. The SELECT is
  // only prepared, not run: that is enough to show whether every expected column exists.
  if (!damaged && Exec(kSchema) && Statement(db_, std::string("SELECT id, ") + kColumns +
                                                      " FROM tasks").ok()) {
    return true;
  }
  return false;
}

// Renames the file to the first free name, "x.db.corrupt-1", or "x.db.corrupt-2" when that is
// taken, so earlier damaged files are kept. The connection is closed first so that SQLite no
// longer holds the file being renamed.
bool TaskStore::MoveAside() {
  sqlite3_close(db_);
  db_ = nullptr;
  std::error_code error;
  if (!fs::exists(path_, error)) return false;
  std::string aside;
  for (int n = 1;; ++n) {
    aside = path_ + ".corrupt-" + std::to_string(n);
    if (!fs::exists(aside, error)) break;
  }
  fs::rename(path_, aside, error);
  if (error) return false;
  // SQLite finds these companions by the database's name and could apply an old journal to the
  // fresh file.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::remove(path_ + suffix, error);
  Report(path_ + " was damaged; moved to " + aside + ", starting with empty task lists");
  return true;
}

void TaskStore::Report(const std::string& what) const {
  std::fprintf(stderr, "jxhost: %s\n", what.c_str());
  JxLib::DiagnosticAssert(what.c_str(), kWhere);
}

bool TaskStore::Exec(const char* sql) const {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK && message) Report(std::string("task store: ") + message);
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

std::vector<StoredTask> TaskStore::Load() const {
  std::vector<StoredTask> tasks;
  Statement select(db_, std::string("SELECT id, ") + kColumns +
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

// Ignores task.id and lets SQLite assign one; 0 means nothing was stored. Without AUTOINCREMENT
// the highest id can come back: after 1, 2, 3 and Remove(3), the next task gets 3 again, so an id
// must not be kept past its removal.
std::int64_t TaskStore::Insert(const StoredTask& task) {
  Statement insert(db_, std::string("INSERT INTO tasks (") + kColumns +
                            ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
  BindTask(insert, task, 1);
  if (insert.Step() != SQLITE_DONE) {
    Report(std::string("task not stored: ") + sqlite3_errmsg(db_));
    return 0;
  }
  return sqlite3_last_insert_rowid(db_);
}

// Overwrites every column, so the caller passes the complete record; a field left at its default
// replaces the stored value. An id without a row changes nothing and is not reported.
void TaskStore::Update(const StoredTask& task) {
  Statement update(db_,
                   "UPDATE tasks SET list=?, position=?, rid=?, name=?, artist=?, album=?,"
                   " charge=?, cloud=?, level=?, state=?, progress=?, size=?, path=?, format=?,"
                   " resource=?, validator=?, suffix=?, label=?, finished_at=? WHERE id=?");
  BindTask(update, task, 1);
  // BindTask fills parameters 1 to 19, which leaves 20 for the id.
  update.Bind(20, task.id);
  if (update.Step() != SQLITE_DONE) Report(std::string("task not updated: ") + sqlite3_errmsg(db_));
}

// The rows behind the removed one keep their positions. Load still orders them correctly across
// the gap, and SetRows closes it.
void TaskStore::Remove(std::int64_t id) {
  Statement remove(db_, "DELETE FROM tasks WHERE id=?");
  remove.Bind(1, id);
  remove.Step();
}

// Ids {7, 3} put task 7 at position 0 and task 3 at position 1. The list is written too, so an id
// from another list moves here, while tasks not named in `ids` keep their list and position. One
// statement serves all rows and is finalized before the transaction is released.
void TaskStore::SetRows(const std::string& list, const std::vector<std::int64_t>& ids) {
  InTransaction([&] {
    Statement update(db_, "UPDATE tasks SET list=?, position=? WHERE id=?");
    for (size_t row = 0; row < ids.size(); ++row) {
      update.Reset();
      update.Bind(1, list);
      update.Bind(2, static_cast<std::int64_t>(row));
      update.Bind(3, ids[row]);
      update.Step();
    }
  });
}

// A missing key gives nullopt, which stays distinct from a setting stored as empty text.
std::optional<std::string> TaskStore::GetSetting(const std::string& key) const {
  Statement select(db_, "SELECT value FROM settings WHERE key=?");
  select.Bind(1, key);
  if (select.Step() != SQLITE_ROW) return std::nullopt;
  return select.Text(0);
}

// The primary key on `key` triggers the conflict branch, where excluded.value is the value just
// offered, so one statement both adds and replaces.
void TaskStore::SetSetting(const std::string& key, const std::string& value) {
  Statement upsert(db_,
                   "INSERT INTO settings (key, value) VALUES (?, ?)"
                   " ON CONFLICT(key) DO UPDATE SET value=excluded.value");
  upsert.Bind(1, key);
  upsert.Bind(2, value);
  if (upsert.Step() != SQLITE_DONE) {
    Report(std::string("setting not stored: ") + sqlite3_errmsg(db_));
  }
}

}  // namespace modules
