/*
 * Keeps settings as text in one SQLite table keyed by section and key, with numbers and flags
 * converted on top. Opening checks the file first; a damaged one is moved aside for a fresh one,
 * and a file that still cannot serve is replaced by a database in memory. Getters go through Read
 * and typed setters through Store, on statements cached for the open database, which have to be
 * finalized before it closes. Failures are reported to diagnostics and not to the caller of a
 * getter or setter.
 */
#include "core/ConfigStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "JxLib/Diagnostics.h"
#include "core/PrivateFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr char kMemoryPath[] = ":memory:";
constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS config (section TEXT NOT NULL, key TEXT NOT NULL, "
    "value TEXT NOT NULL, PRIMARY KEY (section, key))";
constexpr char kSelect[] = "SELECT value FROM config WHERE section = ?1 AND key = ?2";
// ON CONFLICT relies on the primary key over section and key: a second write of the same pair
// updates the row instead of failing.
constexpr char kUpsert[] =
    "INSERT INTO config (section, key, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (section, key) DO UPDATE SET value = excluded.value";
constexpr char kDelete[] = "DELETE FROM config WHERE section = ?1 AND key = ?2";
constexpr int kBusyTimeoutMs = 2000;
// SQLite names a database's rollback journal, write-ahead log and shared memory file by adding
// these to its path.
constexpr const char* kSideFiles[] = {"-journal", "-wal", "-shm"};

void Report(const std::string& what) { JxLib::DiagnosticAssert("config", what); }

// Problems with the store's file are also told on standard error, since they
// lose the user's settings.
void ReportLoudly(const std::string& what) {
  Report(what);
  std::fprintf(stderr, "config: %s\n", what.c_str());
}

bool IsDamaged(int rc) {
  // An extended result code keeps its primary code in the low byte: 267 & 0xff is 11, which is
  // SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Binding, stepping and reading a statement that someone else owns.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  bool ok() const { return statement_ != nullptr; }
  void Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary may be bound, as CopyValues
    // does. Parameters count from 1, while the columns of ColumnText count from 0.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
  }
  int Step() { return sqlite3_step(statement_); }
  void Reset() { sqlite3_reset(statement_); }
  std::string ColumnText(int column) {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    // Asked after the text, since fetching the text may convert the value and the size has to be
    // that of the converted form. Using the size also keeps a text with a zero byte whole.
    const int size = sqlite3_column_bytes(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
  }

 protected:
  sqlite3_stmt* statement_ = nullptr;
};

// A statement prepared for one use.
class Statement : public StatementUse {
 public:
  Statement(sqlite3* db, const char* sql) : StatementUse(nullptr) {
    if (db) rc_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
  }
  ~Statement() { sqlite3_finalize(statement_); }

  int prepare_result() const { return rc_; }

 private:
  // Stays when there was no database to prepare on, which IsDamaged does not take for a damaged
  // file.
  int rc_ = SQLITE_MISUSE;
};

// A use of a cached statement, which is reset for the next use when the
// use ends, so that a read does not hold the database open.
class CachedStatementUse : public StatementUse {
 public:
  explicit CachedStatementUse(sqlite3_stmt* statement) : StatementUse(statement) {}
  ~CachedStatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
};

bool ValidNames(const char* section, const char* key, const char* where) {
  // Checked before the names become std::string, which must not be built from a null pointer.
  if (section && key) return true;
  Report(std::string(where) + ": null section or key");
  return false;
}

std::optional<std::string> ReadText(const CConfigStore& store, const char* section,
                                    const char* key) {
  if (!ValidNames(section, key, "CConfigStore::Get")) return std::nullopt;
  return store.Read(section, key);
}

// Takes a whole decimal number with spaces around it and a leading plus, neither of which
// from_chars accepts: " +42 " gives 42.
std::optional<std::int64_t> ParseInteger(const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && *begin == ' ') ++begin;
  while (end > begin && end[-1] == ' ') --end;
  if (begin < end && *begin == '+') ++begin;
  std::int64_t value = 0;
  auto [last, error] = std::from_chars(begin, end, value);
  // Text left over after the digits refuses the whole, so "12x" is no number rather than 12. A
  // value beyond 64 bits sets `error`.
  if (error != std::errc() || last != end || begin == end) return std::nullopt;
  return value;
}

std::string Where(const char* section, const char* key) {
  return std::string(section) + "/" + key;
}

// The stored number, or nullopt when absent or when the text is no number.
std::optional<std::int64_t> ReadNumber(const CConfigStore& store, const char* section,
                                       const char* key) {
  std::optional<std::string> text = ReadText(store, section, key);
  if (!text) return std::nullopt;
  std::optional<std::int64_t> number = ParseInteger(*text);
  if (!number) Report(Where(section, key) + ": \"" + *text + "\" is not a number");
  return number;
}

std::optional<int> ReadInt(const CConfigStore& store, const char* section, const char* key) {
  std::optional<std::int64_t> number = ReadNumber(store, section, key);
  if (!number) return std::nullopt;
  // Refused rather than cut down: 4294967297 would otherwise come out of the cast as 1.
  if (*number < INT_MIN || *number > INT_MAX) {
    Report(Where(section, key) + ": " + std::to_string(*number) + " is out of int range");
    return std::nullopt;
  }
  return static_cast<int>(*number);
}

}  // namespace

CConfigStore::CConfigStore(std::string path) : path_(std::move(path)) { Open(); }

CConfigStore::~CConfigStore() { Close(); }

// Also creates the folder. If that fails, the path is returned all the same, and opening the store
// settles what happens.
std::string CConfigStore::DefaultPath() {
  fs::path base;
  const char* data_home = std::getenv("XDG_DATA_HOME");
  // A relative value is ignored, as if the variable were not set, so the store does not depend on
  // the working directory.
  if (data_home && data_home[0] == '/') {
    base = data_home;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      // Without HOME the password database is asked; if that has no entry for the user either, the
      // temporary folder serves as base.
      const passwd* user = getpwuid(getuid());
      home = user ? user->pw_dir : nullptr;
    }
    std::error_code error;
    base = home ? fs::path(home) / ".local" / "share" : fs::temp_directory_path(error);
  }
  const fs::path folder = base / "uidownload";
  std::error_code error;
  core::MakePrivateFolder(folder.string(), error);
  if (error) Report("cannot create " + folder.string() + ": " + error.message());
  return (folder / "config.db").string();
}

// True when a usable database is open, be it the file or one in memory; false only when the one in
// memory fails as well.
bool CConfigStore::Open() {
  if (path_.empty() || path_ == kMemoryPath) return OpenInMemory();
  switch (OpenFile()) {
    case FileState::kReady:
      return true;
    case FileState::kCorrupt:
      // The handle is closed before the file is renamed, so that no connection stays open on the
      // damaged file.
      Close();
      if (MoveAside()) {
        // One attempt only: if the fresh file is not ready either, whatever its state, the
        // settings go to memory.
        if (OpenFile() == FileState::kReady) return true;
        Close();
      }
      ReportLoudly(path_ + ": no fresh store could be made; settings are kept in memory");
      return OpenInMemory();
    case FileState::kReadOnly:
      ReportLoudly(path_ + ": the store is read-only; changes are kept in memory");
      // No Close here, unlike in the other cases: the open handle is what the values are read
      // from.
      return OpenCopyInMemory();
    case FileState::kUnwritable:
      Close();
      ReportLoudly(path_ + ": the store cannot be opened; settings are kept in memory");
      return OpenInMemory();
  }
  return false;
}

// Tries the file and tells its state, leaving `db_` as it is at that point. For every state but
// kReady, Open has to close the handle or take it over.
CConfigStore::FileState CConfigStore::OpenFile() {
  std::error_code error;
  const fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty()) fs::create_directories(parent, error);
  core::PrepareStoreFile(path_);
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, and it has to be closed; Open
    // does so for this state.
    return FileState::kUnwritable;
  }
  // Lets a statement wait up to two seconds for another connection's lock before it fails as busy.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Each Set commits on its own; FULL makes that commit reach the disk first.
  sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  {
    // The full check, since the quick one does not compare the key index
    // with the table: a disagreeing index reads and writes the wrong key. A
    // store holds a few thousand keys at most, which this checks in a few
    // milliseconds.
    Statement check(db_, "PRAGMA integrity_check");
    // Preparing already reads the header and the schema, so a file that is no database can fail
    // here, before any step.
    if (!check.ok()) {
      return IsDamaged(check.prepare_result()) ? FileState::kCorrupt : FileState::kUnwritable;
    }
    const int rc = check.Step();
    if (IsDamaged(rc)) return FileState::kCorrupt;
    // A sound database gives the single row "ok"; otherwise each row describes a problem, and the
    // first is kept for MoveAside's message.
    if (rc == SQLITE_ROW && check.ColumnText(0) != "ok") {
      damage_ = check.ColumnText(0);
      return FileState::kCorrupt;
    }
    if (rc != SQLITE_ROW) return FileState::kUnwritable;
  }
  // Asked before the table is created, so that a file that cannot be written is still known as
  // read-only and its values are copied, instead of counting as unwritable.
  if (sqlite3_db_readonly(db_, "main") == 1) return FileState::kReadOnly;
  const int rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
  if (IsDamaged(rc)) return FileState::kCorrupt;
  if (rc != SQLITE_OK) return FileState::kUnwritable;
  // A database whose "config" table has other columns is not ours.
  if (!Statement(db_, kSelect).ok() || !Statement(db_, kUpsert).ok()) return FileState::kCorrupt;
  return FileState::kReady;
}

bool CConfigStore::OpenInMemory() {
  // Closes whatever `db_` holds, so a caller that still needs that database has to take it out
  // first.
  Close();
  in_memory_ = true;
  if (sqlite3_open(kMemoryPath, &db_) != SQLITE_OK) {
    Close();
    return false;
  }
  return PrepareSchema();
}

bool CConfigStore::OpenCopyInMemory() {
  // The cached statements belong to the file's handle and would keep it from closing.
  FinalizePrepared();
  // Taken out of `db_` so that the Close inside OpenInMemory leaves it open; from here on this
  // method has to close it.
  sqlite3* file = std::exchange(db_, nullptr);
  const bool opened = OpenInMemory();
  // The values are copied, not the pages: a copy of the pages would carry
  // what made the file read-only (a newer format's header) into memory.
  if (opened) CopyValues(file);
  // CopyValues has finalized its own statements by now, so nothing holds the handle. It is closed
  // even when no memory database could be opened.
  sqlite3_close(file);
  return opened;
}

void CConfigStore::CopyValues(sqlite3* from) {
  Statement select(from, "SELECT section, key, value FROM config");
  Statement upsert(db_, kUpsert);
  if (!select.ok() || !upsert.ok()) {
    Report(path_ + ": the values of the read-only store cannot be read");
    return;
  }
  while (select.Step() == SQLITE_ROW) {
    upsert.Bind(1, select.ColumnText(0));
    upsert.Bind(2, select.ColumnText(1));
    upsert.Bind(3, select.ColumnText(2));
    // A value that fails is reported and the loop goes on, so one bad row does not cost the rest.
    if (upsert.Step() != SQLITE_DONE) Report(path_ + ": a value could not be copied");
    // A stepped statement takes new values only after a reset.
    upsert.Reset();
  }
}

bool CConfigStore::PrepareSchema() {
  if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  Report(std::string("cannot prepare the store: ") + sqlite3_errmsg(db_));
  return false;
}

void CConfigStore::Close() {
  // sqlite3_close refuses to close while statements are left, so they go first. With `db_` null
  // both steps do nothing, so closing twice does no harm.
  FinalizePrepared();
  sqlite3_close(db_);
  db_ = nullptr;
}

// Every read and write runs one of three statements; preparing them once per
// open database saves parsing and planning the SQL on each call.
sqlite3_stmt* CConfigStore::Prepared(const char* sql) const {
  if (!db_) return nullptr;
  auto found = prepared_.find(sql);
  if (found != prepared_.end()) return found->second;
  sqlite3_stmt* statement = nullptr;
  // A failure is not cached, so the next call tries to prepare again.
  if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  // The map owns the statement from here on; callers reset it after use but must not finalize it.
  prepared_.emplace(sql, statement);
  return statement;
}

void CConfigStore::FinalizePrepared() {
  for (const auto& [sql, statement] : prepared_) sqlite3_finalize(statement);
  prepared_.clear();
}

bool CConfigStore::MoveAside() {
  std::error_code error;
  std::string aside;
  // Takes the first free number, so earlier damaged files are kept: with ".corrupt-1" present the
  // name ends in ".corrupt-2".
  for (int n = 1;; ++n) {
    aside = path_ + ".corrupt-" + std::to_string(n);
    if (!fs::exists(aside, error)) break;
  }
  fs::rename(path_, aside, error);
  if (error) {
    ReportLoudly(path_ + " is damaged and cannot be moved aside: " + error.message());
    return false;
  }
  // A journal left beside the damaged file must not be replayed into the
  // fresh one.
  for (const char* suffix : kSideFiles) {
    const std::string side = path_ + suffix;
    if (!fs::exists(side, error)) continue;
    fs::rename(side, aside + suffix, error);
    // A side file that cannot be moved is deleted, since under its old name it would be taken for
    // the fresh database's own.
    if (error) fs::remove(side, error);
  }
  // The exchange empties `damage_`, so that a later message does not repeat this finding.
  const std::string found = damage_.empty() ? "" : " (" + std::exchange(damage_, "") + ")";
  ReportLoudly(path_ + " is not a readable store" + found + "; moved to " + aside +
               ", starting afresh");
  return true;
}

std::optional<std::string> CConfigStore::Read(const std::string& section,
                                              const std::string& key) const {
  CachedStatementUse select(Prepared(kSelect));
  if (!select.ok()) return std::nullopt;
  select.Bind(1, section);
  select.Bind(2, key);
  const int rc = select.Step();
  // The text is copied into a string before `select` goes out of scope; its reset ends the life of
  // SQLite's own buffer.
  if (rc == SQLITE_ROW) return select.ColumnText(0);
  // SQLITE_DONE without a row means the key is absent, which is no failure and is not reported.
  if (rc != SQLITE_DONE) Report(section + "/" + key + ": read failed: " + sqlite3_errmsg(db_));
  return std::nullopt;
}

void CConfigStore::Store(const char* section, const char* key, const std::string& value,
                         bool notify) {
  if (!ValidNames(section, key, "CConfigStore::Set")) return;
  CachedStatementUse upsert(Prepared(kUpsert));
  if (!upsert.ok()) {
    Report(Where(section, key) + ": store unavailable, value not kept");
    return;
  }
  upsert.Bind(1, section);
  upsert.Bind(2, key);
  upsert.Bind(3, value);
  if (upsert.Step() != SQLITE_DONE) {
    Report(Where(section, key) + ": write failed: " + sqlite3_errmsg(db_));
    return;
  }
  // Called only after the write went through. The old value is not compared, so storing the same
  // text again notifies too.
  if (notify && listener_) listener_(section, key);
}

void CConfigStore::Write(const std::string& section, const std::string& key,
                         const std::string& value) {
  Store(section.c_str(), key.c_str(), value, true);
}

void CConfigStore::Erase(const std::string& section, const std::string& key) {
  CachedStatementUse erase(Prepared(kDelete));
  if (!erase.ok()) return;
  erase.Bind(1, section);
  erase.Bind(2, key);
  if (erase.Step() != SQLITE_DONE) {
    Report(section + "/" + key + ": erase failed: " + sqlite3_errmsg(db_));
    return;
  }
  // The count is that of the deleted rows, so erasing an absent key notifies nobody.
  if (sqlite3_changes(db_) > 0 && listener_) listener_(section, key);
}

void CConfigStore::GetConfigString(const char* section, const char* key, std::string& out,
                                   const std::string& fallback) {
  // `out` is always assigned: the fallback stands in for an absent key, a null name and a failed
  // read alike.
  out = ReadText(*this, section, key).value_or(fallback);
}

void CConfigStore::QueryConfigString(const char* section, const char* key, std::string& out) {
  // `out` keeps its value when nothing was read, so a caller can put its default there beforehand.
  if (std::optional<std::string> text = ReadText(*this, section, key)) out = *text;
}

void CConfigStore::SetConfigString(const char* section, const char* key,
                                   const std::string& value, bool notify) {
  Store(section, key, value, notify);
}

void CConfigStore::GetConfigInt(const char* section, const char* key, int& out, int fallback) {
  // The fallback also replaces a text that is no number or lies outside the int range, after a
  // report.
  out = ReadInt(*this, section, key).value_or(fallback);
}

void CConfigStore::QueryConfigInt(const char* section, const char* key, int& out) {
  if (std::optional<int> number = ReadInt(*this, section, key)) out = *number;
}

void CConfigStore::SetConfigInt(const char* section, const char* key, int value) {
  Store(section, key, std::to_string(value), true);
}

void CConfigStore::GetConfigLong(const char* section, const char* key, int& out, int fallback) {
  // The result is an int, so a stored 3000000000 gives the fallback; QueryConfigLong returns it in
  // full.
  out = ReadInt(*this, section, key).value_or(fallback);
}

void CConfigStore::QueryConfigLong(const char* section, const char* key, std::int64_t& out) {
  if (std::optional<std::int64_t> number = ReadNumber(*this, section, key)) out = *number;
}

void CConfigStore::SetConfigLong(const char* section, const char* key, std::int64_t value) {
  Store(section, key, std::to_string(value), true);
}

void CConfigStore::GetConfigBool(const char* section, const char* key, bool& out,
                                 bool fallback) {
  // Set first, so that an absent key and a text that is no flag both leave the fallback in place.
  out = fallback;
  std::optional<std::string> text = ReadText(*this, section, key);
  if (!text) return;
  if (*text == "true") {
    out = true;
  } else if (*text == "false") {
    out = false;
  } else if (std::optional<std::int64_t> number = ParseInteger(*text)) {
    // Any number but 0 counts as true, so "2" is true. The words above match in lower case only.
    out = *number != 0;
  } else {
    Report(Where(section, key) + ": \"" + *text + "\" is not a flag");
  }
}

void CConfigStore::SetConfigBool(const char* section, const char* key, bool value) {
  // Stored as a digit, which GetConfigBool reads through its number branch and GetConfigInt can
  // read as well.
  Store(section, key, value ? "1" : "0", true);
}
