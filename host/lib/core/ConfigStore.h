// The configuration store on SQLite: values by section and key, durable when
// a Set... call returns. The file opens as every store's does (SqliteFile):
// a damaged one is moved aside and its readable values go on in a fresh one;
// a path that cannot be written gives an in-memory store. Values are kept as text:
// numbers in decimal, flags as "1"/"0". A text that does not parse as the
// asked type gives the default, with a diagnostic.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/SqliteFile.h"
#include "host/ConfigManager.h"

class CConfigStore : public IConfigManager {
 public:
  using ChangeListener = std::function<void(const std::string& section, const std::string& key)>;

  // Opens (or creates) the store at `path`; ":memory:" or "" opens a store in
  // memory only.
  explicit CConfigStore(std::string path);
  CConfigStore(const CConfigStore&) = delete;
  CConfigStore& operator=(const CConfigStore&) = delete;
  ~CConfigStore() override;

  // The per-user default: $XDG_DATA_HOME (or ~/.local/share)/uidownload/config.db.
  static std::string DefaultPath();
  const std::string& path() const { return file_.path(); }
  // True when the store lives in memory only (asked for, or the fallback).
  bool in_memory() const { return file_.in_memory(); }

  // Called after every change (SetConfigString only when it is asked to
  // notify).
  void SetChangeListener(ChangeListener listener) { listener_ = std::move(listener); }

  // IConfigManager:
  void GetConfigString(const char* section, const char* key, std::string& out,
                       const std::string& fallback) override;
  void QueryConfigString(const char* section, const char* key, std::string& out) override;
  void SetConfigString(const char* section, const char* key, const std::string& value,
                       bool notify) override;
  void GetConfigInt(const char* section, const char* key, int& out, int fallback) override;
  void QueryConfigInt(const char* section, const char* key, int& out) override;
  void SetConfigInt(const char* section, const char* key, int value) override;
  void GetConfigLong(const char* section, const char* key, int& out, int fallback) override;
  void QueryConfigLong(const char* section, const char* key, std::int64_t& out) override;
  void SetConfigLong(const char* section, const char* key, std::int64_t value) override;
  void GetConfigBool(const char* section, const char* key, bool& out, bool fallback) override;
  void SetConfigBool(const char* section, const char* key, bool value) override;

  // Raw text of a value, or nullopt. Null section or key pointers of the
  // IConfigManager calls are reported and read as absent.
  std::optional<std::string> Read(const std::string& section, const std::string& key) const;
  void Write(const std::string& section, const std::string& key, const std::string& value);
  void Erase(const std::string& section, const std::string& key);

 private:
  void Store(const char* section, const char* key, const std::string& value, bool notify);

  core::SqliteFile file_;
  ChangeListener listener_;
};
