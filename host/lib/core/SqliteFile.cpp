#include "core/SqliteFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "JxLib/Diagnostics.h"
#include "core/PrivateFiles.h"

namespace core {

namespace {

namespace fs = std::filesystem;

constexpr char kMemoryPath[] = ":memory:";
constexpr const char* kSideFiles[] = {"-journal", "-wal", "-shm"};
constexpr std::int64_t kFirstRowid = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kLastRowid = std::numeric_limits<std::int64_t>::max();

bool IsDamaged(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The check's first finding, as one line of the report.
std::string OneLine(std::string finding) {
  constexpr char kHeading[] = "*** in database main ***\n";
  if (finding.starts_with(kHeading)) finding.erase(0, sizeof(kHeading) - 1);
  std::replace(finding.begin(), finding.end(), '\n', ' ');
  return finding;
}

// Rowids as distances, which may pass the range of a signed number.
std::uint64_t Distance(std::int64_t from, std::int64_t to) {
  return static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from);
}

std::int64_t Advance(std::int64_t from, std::uint64_t by) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(from) + by);
}

// The least rowid above `failed` from which `select` reads again (a row or
// the end). Seeks into a damaged page fail and seeks past it read, so the
// search strides forward until one reads and then halves back to the first.
std::optional<std::int64_t> FirstReadable(SqlStatement& select, std::int64_t failed) {
  auto reads = [&select](std::int64_t from) {
    const int rc = select.Reset().Bind(1, from).Step();
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
  };
  std::int64_t bad = failed;
  std::int64_t good = kLastRowid;
  for (std::uint64_t stride = 1;; stride *= 2) {
    if (Distance(bad, kLastRowid) <= stride) {
      if (!reads(kLastRowid)) return std::nullopt;
      break;
    }
    const std::int64_t probe = Advance(bad, stride);
    if (reads(probe)) {
      good = probe;
      break;
    }
    bad = probe;
  }
  while (Distance(bad, good) > 1) {
    const std::int64_t middle = Advance(bad, Distance(bad, good) / 2);
    (reads(middle) ? good : bad) = middle;
  }
  return good;
}

// Copies the rows of `table` that still read, in rowid order, skipping the
// damaged pages; the number copied.
int CopyTable(sqlite3* from, sqlite3* to, const std::string& table) {
  SqlStatement select(from, "SELECT rowid, * FROM \"" + table +
                                "\" WHERE rowid >= ?1 ORDER BY rowid");
  if (!select.ok()) return 0;
  std::string columns;
  std::string values;
  for (int i = 1; i < select.ColumnCount(); ++i) {
    columns += (i > 1 ? ", \"" : "\"") + select.ColumnName(i) + "\"";
    values += (i > 1 ? ", ?" : "?") + std::to_string(i);
  }
  SqlStatement insert(to, "INSERT OR IGNORE INTO \"" + table + "\" (" + columns +
                              ") VALUES (" + values + ")");
  if (!insert.ok()) return 0;
  int copied = 0;
  std::int64_t next = kFirstRowid;
  for (;;) {
    int rc = select.Reset().Bind(1, next).Step();
    for (; rc == SQLITE_ROW; rc = select.Step()) {
      insert.Reset();
      for (int i = 1; i < select.ColumnCount(); ++i) insert.BindColumn(i, select, i);
      if (insert.Step() == SQLITE_DONE && sqlite3_changes(to) > 0) ++copied;
      // A damaged page may give rowids out of order; the reading only
      // moves forward, so that it ends.
      const std::int64_t rowid = select.Int(0);
      if (rowid == kLastRowid) return copied;
      next = std::max(next, rowid + 1);
    }
    if (rc == SQLITE_DONE) return copied;
    const std::optional<std::int64_t> past = FirstReadable(select, next);
    if (!past) return copied;
    next = *past;
  }
}

}  // namespace

SqliteFile::SqliteFile(std::string path, Options options)
    : path_(std::move(path)), options_(std::move(options)) {
  Open();
}

SqliteFile::~SqliteFile() { Close(); }

std::string SqliteFile::AsidePath(const std::string& path) {
  std::error_code error;
  for (int n = 1;; ++n) {
    std::string aside = path + ".corrupt-" + std::to_string(n);
    if (!fs::exists(aside, error)) return aside;
  }
}

void SqliteFile::Open() {
  if (path_.empty() || path_ == kMemoryPath) {
    OpenInMemory();
    return;
  }
  switch (OpenFile()) {
    case FileState::kReady:
      return;
    case FileState::kDamaged:
      Rebuild();
      return;
    case FileState::kReadOnly: {
      prepared_.clear();
      sqlite3* file = std::exchange(db_, nullptr);
      // The rows are copied, not the pages: a copy of the pages would carry
      // what made the file read-only (a newer format's header) into memory.
      if (OpenInMemory()) CopyRowsFrom(file);
      sqlite3_close(file);
      ReportLoudly(path_ + " is read-only; changes to the " + options_.contents +
                   " are kept in memory");
      return;
    }
    case FileState::kUnopenable:
      ReportLoudly(path_ + " cannot be opened; the " + options_.contents +
                   " are kept in memory until the host ends");
      OpenInMemory();
      return;
  }
}

SqliteFile::FileState SqliteFile::OpenFile() {
  Close();
  std::error_code error;
  const fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty()) fs::create_directories(parent, error);
  PrepareStoreFile(path_);
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    return FileState::kUnopenable;
  }
  sqlite3_busy_timeout(db_, options_.busy_timeout_ms);
  {
    // The full check, since the quick one does not compare an index with
    // its table: a disagreeing index reads and writes the wrong row.
    SqlStatement check(db_, "PRAGMA integrity_check");
    if (!check.ok()) {
      return IsDamaged(check.prepare_result()) ? FileState::kDamaged : FileState::kUnopenable;
    }
    const int rc = check.Step();
    if (IsDamaged(rc)) return FileState::kDamaged;
    if (rc != SQLITE_ROW) return FileState::kUnopenable;
    if (check.Text(0) != "ok") {
      damage_ = OneLine(check.Text(0));
      return FileState::kDamaged;
    }
  }
  if (sqlite3_db_readonly(db_, "main") == 1) return FileState::kReadOnly;
  if (options_.wal) sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db_, options_.wal ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL",
               nullptr, nullptr, nullptr);
  if (options_.prepare(db_)) return FileState::kReady;
  // Tables of other columns are not the store's; a busy or full disk is no
  // reason to move the file.
  const int rc = sqlite3_errcode(db_);
  return IsDamaged(rc) || rc == SQLITE_ERROR ? FileState::kDamaged : FileState::kUnopenable;
}

bool SqliteFile::OpenInMemory() {
  Close();
  in_memory_ = true;
  if (sqlite3_open(kMemoryPath, &db_) == SQLITE_OK && options_.prepare(db_)) return true;
  Report(std::string("cannot prepare a store in memory: ") + sqlite3_errmsg(db_));
  return false;
}

void SqliteFile::Rebuild() {
  // The write-ahead log of a damaged file is moved with it, not folded in.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Close();
  if (!MoveAside()) {
    OpenInMemory();
    return;
  }
  const bool fresh = OpenFile() == FileState::kReady || OpenInMemory();
  sqlite3* damaged = nullptr;
  if (fresh && sqlite3_open_v2(aside_.c_str(), &damaged, SQLITE_OPEN_READONLY, nullptr) ==
                   SQLITE_OK) {
    CopyRowsFrom(damaged);
  }
  sqlite3_close(damaged);
  const std::string found = damage_.empty() ? "" : " (" + std::exchange(damage_, "") + ")";
  ReportLoudly(path_ + " is damaged" + found + "; moved to " + aside_ + ", " +
               std::to_string(copied_rows_) + " rows read back into a fresh " +
               (in_memory_ ? "store in memory" : "store"));
}

bool SqliteFile::MoveAside() {
  aside_ = AsidePath(path_);
  std::error_code error;
  fs::rename(path_, aside_, error);
  if (error) {
    ReportLoudly(path_ + " is damaged and cannot be moved aside (" + error.message() +
                 "); the " + options_.contents + " are kept in memory until the host ends");
    aside_.clear();
    return false;
  }
  // A journal left beside the fresh file would be replayed into it.
  for (const char* suffix : kSideFiles) {
    const std::string side = path_ + suffix;
    if (!fs::exists(side, error)) continue;
    fs::rename(side, aside_ + suffix, error);
    if (error) fs::remove(side, error);
  }
  return true;
}

void SqliteFile::CopyRowsFrom(sqlite3* from) {
  Exec("BEGIN");
  for (const std::string& table : options_.tables) copied_rows_ += CopyTable(from, db_, table);
  Exec("COMMIT");
}

void SqliteFile::Close() {
  prepared_.clear();
  sqlite3_close(db_);
  db_ = nullptr;
}

SqlStatement& SqliteFile::Prepared(const char* sql) const {
  std::unique_ptr<SqlStatement>& statement = prepared_[sql];
  if (!statement) statement = std::make_unique<SqlStatement>(db_, sql);
  return *statement;
}

bool SqliteFile::Exec(const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) Report(message ? message : sqlite3_errstr(rc));
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

void SqliteFile::Report(const std::string& what) const {
  JxLib::DiagnosticAssert(options_.name.c_str(), what);
}

void SqliteFile::ReportLoudly(const std::string& what) const {
  Report(what);
  std::fprintf(stderr, "%s: %s\n", options_.name.c_str(), what.c_str());
}

}  // namespace core
