// The host's log functions.
#pragma once

#include <string>

// One line "time level tag text" in the log file named `file`.
void WriteModuleLog(const std::string& file, int level, const std::string& tag,
                    const char* format, ...) __attribute__((format(printf, 4, 5)));
void LogUserActMsg(const std::string& action, const std::string& detail, const char* extra,
                   bool flag);
void LogABActMsg(const std::string& action, const char* detail);
void LogFeatureMsg(const std::string& feature, const std::string& detail);
