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

namespace {

namespace fs = std::filesystem;

constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS config (section TEXT NOT NULL, key TEXT NOT NULL, "
    "value TEXT NOT NULL, PRIMARY KEY (section, key))";
constexpr char kSelect[] = "SELECT value FROM config WHERE section = ?1 AND key = ?2";
constexpr char kUpsert[] =
    "INSERT INTO config (section, key, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (section, key) DO UPDATE SET value = excluded.value";
constexpr char kDelete[] = "DELETE FROM config WHERE section = ?1 AND key = ?2";

void Report(const std::string& what) { JxLib::DiagnosticAssert("config", what); }

// A database whose "config" table has other columns is not ours.
bool PrepareSchema(sqlite3* db) {
  return sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
         core::SqlStatement(db, kSelect).ok() && core::SqlStatement(db, kUpsert).ok();
}

core::SqliteFile::Options FileOptions() {
  core::SqliteFile::Options options;
  options.name = "config";
  options.contents = "settings";
  options.prepare = PrepareSchema;
  options.tables = {"config"};
  return options;
}

// A use of a kept statement, reset when the use ends so that a read does
// not hold the database open between calls.
class StatementUse {
 public:
  explicit StatementUse(core::SqlStatement& statement) : statement_(statement.Reset()) {}
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  ~StatementUse() { statement_.Reset(); }

  core::SqlStatement* operator->() const { return &statement_; }

 private:
  core::SqlStatement& statement_;
};

bool ValidNames(const char* section, const char* key, const char* where) {
  if (section && key) return true;
  Report(std::string(where) + ": null section or key");
  return false;
}

std::optional<std::string> ReadText(const CConfigStore& store, const char* section,
                                    const char* key) {
  if (!ValidNames(section, key, "CConfigStore::Get")) return std::nullopt;
  return store.Read(section, key);
}

std::optional<std::int64_t> ParseInteger(const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && *begin == ' ') ++begin;
  while (end > begin && end[-1] == ' ') --end;
  if (begin < end && *begin == '+') ++begin;
  std::int64_t value = 0;
  auto [last, error] = std::from_chars(begin, end, value);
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
  if (*number < INT_MIN || *number > INT_MAX) {
    Report(Where(section, key) + ": " + std::to_string(*number) + " is out of int range");
    return std::nullopt;
  }
  return static_cast<int>(*number);
}

}  // namespace

CConfigStore::CConfigStore(std::string path) : file_(std::move(path), FileOptions()) {}

CConfigStore::~CConfigStore() = default;

std::string CConfigStore::DefaultPath() {
  fs::path base;
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (data_home && data_home[0] == '/') {
    base = data_home;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      const passwd* user = getpwuid(getuid());
      home = user ? user->pw_dir : nullptr;
    }
    std::error_code error;
    base = home ? fs::path(home) / ".local" / "share" : fs::temp_directory_path(error);
  }
  const fs::path folder = base / "uidownload";
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) Report("cannot create " + folder.string() + ": " + error.message());
  return (folder / "config.db").string();
}

std::optional<std::string> CConfigStore::Read(const std::string& section,
                                              const std::string& key) const {
  StatementUse select(file_.Prepared(kSelect));
  if (!select->ok()) return std::nullopt;
  const int rc = select->Bind(1, section).Bind(2, key).Step();
  if (rc == SQLITE_ROW) return select->Text(0);
  if (rc != SQLITE_DONE) {
    Report(section + "/" + key + ": read failed: " + sqlite3_errmsg(file_.db()));
  }
  return std::nullopt;
}

void CConfigStore::Store(const char* section, const char* key, const std::string& value,
                         bool notify) {
  if (!ValidNames(section, key, "CConfigStore::Set")) return;
  StatementUse upsert(file_.Prepared(kUpsert));
  if (!upsert->ok()) {
    Report(Where(section, key) + ": store unavailable, value not kept");
    return;
  }
  if (upsert->Bind(1, section).Bind(2, key).Bind(3, value).Step() != SQLITE_DONE) {
    Report(Where(section, key) + ": write failed: " + sqlite3_errmsg(file_.db()));
    return;
  }
  if (notify && listener_) listener_(section, key);
}

void CConfigStore::Write(const std::string& section, const std::string& key,
                         const std::string& value) {
  Store(section.c_str(), key.c_str(), value, true);
}

void CConfigStore::Erase(const std::string& section, const std::string& key) {
  StatementUse erase(file_.Prepared(kDelete));
  if (!erase->ok()) return;
  if (erase->Bind(1, section).Bind(2, key).Step() != SQLITE_DONE) {
    Report(section + "/" + key + ": erase failed: " + sqlite3_errmsg(file_.db()));
    return;
  }
  if (sqlite3_changes(file_.db()) > 0 && listener_) listener_(section, key);
}

void CConfigStore::GetConfigString(const char* section, const char* key, std::string& out,
                                   const std::string& fallback) {
  out = ReadText(*this, section, key).value_or(fallback);
}

void CConfigStore::QueryConfigString(const char* section, const char* key, std::string& out) {
  if (std::optional<std::string> text = ReadText(*this, section, key)) out = *text;
}

void CConfigStore::SetConfigString(const char* section, const char* key,
                                   const std::string& value, bool notify) {
  Store(section, key, value, notify);
}

void CConfigStore::GetConfigInt(const char* section, const char* key, int& out, int fallback) {
  out = ReadInt(*this, section, key).value_or(fallback);
}

void CConfigStore::QueryConfigInt(const char* section, const char* key, int& out) {
  if (std::optional<int> number = ReadInt(*this, section, key)) out = *number;
}

void CConfigStore::SetConfigInt(const char* section, const char* key, int value) {
  Store(section, key, std::to_string(value), true);
}

void CConfigStore::GetConfigLong(const char* section, const char* key, int& out, int fallback) {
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
  out = fallback;
  std::optional<std::string> text = ReadText(*this, section, key);
  if (!text) return;
  if (*text == "true") {
    out = true;
  } else if (*text == "false") {
    out = false;
  } else if (std::optional<std::int64_t> number = ParseInteger(*text)) {
    out = *number != 0;
  } else {
    Report(Where(section, key) + ": \"" + *text + "\" is not a flag");
  }
}

void CConfigStore::SetConfigBool(const char* section, const char* key, bool value) {
  Store(section, key, value ? "1" : "0", true);
}
