// The host's configuration manager: values by section and key that survive
// restarts.
#pragma once

#include <cstdint>
#include <string>

// Keeps settings of string, int, long and bool type behind one abstract interface, each addressed
// by a section and a key. Values come back through `out`, as no reader returns a result; the Get
// forms also take the fallback to use.
class IConfigManager {
 public:
  virtual ~IConfigManager() = default;
  virtual void GetConfigString(const char* section, const char* key, std::string& out,
                               const std::string& fallback) = 0;
  // With no fallback and no return value, the signature gives a caller no sign that the key was
  // missing.
  virtual void QueryConfigString(const char* section, const char* key, std::string& out) = 0;
  virtual void SetConfigString(const char* section, const char* key, const std::string& value,
                               bool notify) = 0;
  virtual void GetConfigInt(const char* section, const char* key, int& out, int fallback) = 0;
  virtual void QueryConfigInt(const char* section, const char* key, int& out) = 0;
  virtual void SetConfigInt(const char* section, const char* key, int value) = 0;
  // `out` is an int here, while SetConfigLong takes 64 bits: 3000000000 fits only through
  // QueryConfigLong.
  virtual void GetConfigLong(const char* section, const char* key, int& out, int fallback) = 0;
  virtual void QueryConfigLong(const char* section, const char* key, std::int64_t& out) = 0;
  virtual void SetConfigLong(const char* section, const char* key, std::int64_t value) = 0;
  virtual void GetConfigBool(const char* section, const char* key, bool& out, bool fallback) = 0;
  virtual void SetConfigBool(const char* section, const char* key, bool value) = 0;
};

IConfigManager* AfxGetConfigManager();
