// Where the log functions write: one file per log name ("UIDownload.txt",
// "DownloadCharge.txt") in the log folder, each line with time, level and
// tag. Statistics go to "Statistics.txt", with the action or feature as the
// tag. Tests listen to the records.
//
// A log file name must be a plain name; one with a path separator or ".." is
// reported and the record goes to "UIDownload.txt". Line breaks in a text
// are written as "\n" so that a record stays on one line. The log functions
// may be called from any thread.
#pragma once

#include <functional>
#include <string>

namespace core {

struct LogRecord {
  std::string file;
  int level = 0;
  std::string tag;
  std::string text;
};

// An empty folder keeps records in memory only (listeners still hear them).
void SetLogFolder(const std::string& folder);
std::string GetLogFolder();
// Hears every record, after it was written; an empty listener removes it.
using LogListener = std::function<void(const LogRecord&)>;
void SetLogListener(LogListener listener);
// The level of statistics records.
constexpr int kStatisticsLevel = 0;

}  // namespace core
