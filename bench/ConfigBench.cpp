// Configuration writes against the least a durable SQLite write costs: one
// prepared upsert, one transaction per write, synchronous FULL, on a file.
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "ScenarioTable.h"
#include "core/ConfigStore.h"

namespace {

// The primary key over section and key is what the upsert's conflict clause refers to; without it
// the statement would not compile.
constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS config (section TEXT NOT NULL, key TEXT NOT NULL, "
    "value TEXT NOT NULL, PRIMARY KEY (section, key))";
constexpr char kUpsert[] =
    "INSERT INTO config (section, key, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (section, key) DO UPDATE SET value = excluded.value";

class BareSqliteWriter {
 public:
  explicit BareSqliteWriter(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    // The table must exist by now, since preparing the statement looks it up.
    sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr);
  }
  BareSqliteWriter(const BareSqliteWriter&) = delete;
  BareSqliteWriter& operator=(const BareSqliteWriter&) = delete;
  ~BareSqliteWriter() {
    // The statement is finalised first, because SQLite refuses to close a connection that still
    // has one.
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
  }

  void Write(const std::string& value) {
    sqlite3_bind_text(upsert_, 1, "bench", -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, "value", -1, SQLITE_STATIC);
    // SQLite copies this value, while the literals above live long enough to be used in place.
    sqlite3_bind_text(upsert_, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    // No transaction is open, so each step commits its own.
    sqlite3_step(upsert_);
    // The reset makes the statement ready for the next write.
    sqlite3_reset(upsert_);
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

const ScenarioRegistration kConfigWrites("config: writes", [](ScenarioTable& table) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("uidownload-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    // The inner scope closes both databases before their folder is removed.
    CConfigStore store((folder / "config.db").string());
    BareSqliteWriter bare((folder / "bare.db").string());
    // Both sides raise the same counter, so each write stores a new value.
    int value = 0;
    table.AddPaired("Configuration write vs bare SQLite, one transaction each", AtMost(1.2),
                    {"SetConfigInt", [&] { store.SetConfigInt("bench", "value", ++value); }},
                    {"bare upsert", [&] { bare.Write(std::to_string(++value)); }});
  }
  std::error_code error;
  // The error code keeps a failed removal from throwing.
  std::filesystem::remove_all(folder, error);
});

}  // namespace
