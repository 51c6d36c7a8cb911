// The one way the host's stores open their SQLite files: busy timeout,
// synchronous mode, SQLite's full integrity check at open, and one rule for
// a file that fails it or holds tables that are not the store's. Such a file
// is moved to the first free "<path>.corrupt-<n>", its "-journal", "-wal"
// and "-shm" beside it as "<path>.corrupt-<n>-wal" and so on (so that the
// moved copy still opens with its journal), the rows SQLite can still read
// are copied into a fresh file, and one line on the diagnostics and on
// standard error names the file and where it went. A file that is read-only
// goes on in memory with its rows; one that cannot be opened at all, in
// memory empty; both are reported. "" or ":memory:" opens in memory.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/SqlStatement.h"

struct sqlite3;

namespace core {

class SqliteFile {
 public:
  struct Options {
    // Starts each report ("config", "library", ...).
    std::string name;
    // What a store in memory keeps, for the reports ("settings", ...).
    std::string contents;
    int busy_timeout_ms = 2000;
    // Write-ahead log with synchronous NORMAL: a commit lasts across a kill
    // of the program, not always across a power cut. Otherwise a rollback
    // journal with synchronous FULL.
    bool wal = false;
    // Creates the store's tables if needed and prepares what proves they are
    // the store's; false when they are not.
    std::function<bool(sqlite3*)> prepare;
    // The tables whose rows are read back from a damaged or read-only file.
    std::vector<std::string> tables;
  };

  SqliteFile(std::string path, Options options);
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;
  ~SqliteFile();

  sqlite3* db() const { return db_; }
  const std::string& path() const { return path_; }
  bool in_memory() const { return in_memory_; }
  // Where a damaged file went at open; "" when none did.
  const std::string& aside() const { return aside_; }
  // Rows read back from a damaged or read-only file.
  int copied_rows() const { return copied_rows_; }

  // The statement of `sql` (a constant of the caller's), prepared once per
  // open database.
  SqlStatement& Prepared(const char* sql) const;
  // Runs `sql`; a failure is reported.
  bool Exec(const char* sql);
  void Report(const std::string& what) const;
  // Also on standard error, for what loses or moves the user's data.
  void ReportLoudly(const std::string& what) const;

  // The first free "<path>.corrupt-<n>".
  static std::string AsidePath(const std::string& path);

 private:
  enum class FileState { kReady, kDamaged, kReadOnly, kUnopenable };

  void Open();
  FileState OpenFile();
  bool OpenInMemory();
  void Rebuild();
  bool MoveAside();
  void CopyRowsFrom(sqlite3* from);
  void Close();

  std::string path_;
  Options options_;
  sqlite3* db_ = nullptr;
  bool in_memory_ = false;
  std::string aside_;
  int copied_rows_ = 0;
  // What the open check found wrong, for the report.
  std::string damage_;
  mutable std::map<const char*, std::unique_ptr<SqlStatement>> prepared_;
};

}  // namespace core
