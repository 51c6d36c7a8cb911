/*
 * Turns each log call into a record and sends it down one path: Emit checks the file name,
 * AppendLine writes the line while the mutex is held, and the listener is called after the mutex
 * is released. Folder, listener and the set of failed paths sit in one shared state that the same
 * mutex guards. The log file is opened and closed for each record, so a changed folder takes
 * effect with the next one.
 */
#include "core/LogSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

#include "JxLib/Diagnostics.h"
#include "host/Log.h"
#include "os/Time.h"

namespace {

constexpr char kDefaultLogFile[] = "UIDownload.txt";
constexpr char kStatisticsFile[] = "Statistics.txt";

// The members below are read and changed only with `mutex` held.
struct LogState {
  std::mutex mutex;
  std::string folder;
  core::LogListener listener;
  // Files that failed once are not reported again.
  std::set<std::string> failed;
};

// Built on first use, so a log call from another file's static initialiser finds it ready; the
// language makes that first call thread-safe.
LogState& State() {
  static LogState state;
  return state;
}

// The NUL test is needed because open() takes a C string: "a.txt", a NUL and "b" would open
// "a.txt". The ".." test matches anywhere in the name, so "a..b" is refused too.
bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
         name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

// Backslashes already in the text are not doubled, so the result is for reading and cannot be
// turned back with certainty.
std::string OneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (char c : text) {
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else {
      line += c;
    }
  }
  return line;
}

std::string Timestamp() {
  const std::time_t now = static_cast<std::time_t>(os::NowSeconds());
  std::tm local{};
  // localtime_r fills the caller's struct; localtime would share one static buffer with other
  // threads.
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof(buffer), "%Y-%m-%d %H:%M:%S", &local);
  return buffer;
}

// Logs may hold what users did and typed: only their owner reads them, also
// a file that an earlier run left readable by others.
std::FILE* OpenForOwner(const std::filesystem::path& path) {
  // The mode counts only when the file is created, which is why an existing file is checked below.
  // O_APPEND makes each write land at the current end.
  const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (fstat(fd, &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    // The mask keeps the owner's bits alone: 0644 becomes 0600.
    fchmod(fd, info.st_mode & S_IRWXU);
  }
  std::FILE* file = fdopen(fd, "a");
  // fdopen takes over the descriptor only when it succeeds; after that fclose closes both.
  if (!file) close(fd);
  return file;
}

// The caller must hold state.mutex, since `failed` is changed here.
void AppendLine(LogState& state, const core::LogRecord& record) {
  if (state.folder.empty()) return;
  const std::filesystem::path path = std::filesystem::path(state.folder) / record.file;
  std::error_code error;
  // With the error_code a failed creation does not throw; the open below then fails and is
  // reported.
  std::filesystem::create_directories(state.folder, error);
  std::FILE* file = OpenForOwner(path);
  if (!file) {
    // insert() yields true only for a path not seen before. The report goes to stderr because
    // logging it would lock the held mutex again.
    if (state.failed.insert(path.string()).second) {
      std::fprintf(stderr, "log: cannot write %s\n", path.c_str());
    }
    return;
  }
  std::fprintf(file, "%s [%d] %s: %s\n", Timestamp().c_str(), record.level,
               OneLine(record.tag).c_str(), OneLine(record.text).c_str());
  std::fclose(file);
}

// Takes the record by value because the file name may be replaced; the listener then sees the name
// that was used.
void Emit(core::LogRecord record) {
  if (!IsPlainFileName(record.file)) {
    JxLib::DiagnosticAssert("log file name",
                            "WriteModuleLog: \"" + OneLine(record.file) + "\" is not a plain name");
    record.file = kDefaultLogFile;
  }
  LogState& state = State();
  core::LogListener listener;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    AppendLine(state, record);
    // The copy stays callable when another thread replaces the listener meanwhile, so a replaced
    // listener may still hear a record already under way.
    listener = state.listener;
  }
  // Called outside the lock, so that a listener may log.
  if (listener) listener(record);
}

// Formats twice: the first pass only measures, and works on a copy because it uses up the argument
// list. "%d%%" with 50 measures 3, so the buffer gets 4 bytes for the closing NUL and the string
// keeps 3. An empty result and a formatting error both give an empty string.
std::string Format(const char* format, va_list args) {
  va_list measure;
  va_copy(measure, args);
  const int size = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (size <= 0) return std::string();
  std::vector<char> buffer(static_cast<size_t>(size) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  return std::string(buffer.data(), static_cast<size_t>(size));
}

}  // namespace

namespace core {

void SetLogFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().folder = folder;
}

std::string GetLogFolder() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().folder;
}

void SetLogListener(LogListener listener) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().listener = std::move(listener);
}

}  // namespace core

void WriteModuleLog(const std::string& file, int level, const std::string& tag,
                    const char* format, ...) {
  std::string text;
  if (format) {
    va_list args;
    va_start(args, format);
    text = Format(format, args);
    va_end(args);
  } else {
    // The record is still written, with an empty text.
    JxLib::DiagnosticAssert("format", "WriteModuleLog: null format (" + tag + ")");
  }
  Emit(core::LogRecord{file, level, tag, std::move(text)});
}

// The text has three parts even when `extra` is null: detail "a" with flag true gives "a |  | 1".
void LogUserActMsg(const std::string& action, const std::string& detail, const char* extra,
                   bool flag) {
  Emit(core::LogRecord{kStatisticsFile, core::kStatisticsLevel, action,
                       detail + " | " + (extra ? extra : "") + " | " + (flag ? "1" : "0")});
}

void LogABActMsg(const std::string& action, const char* detail) {
  Emit(core::LogRecord{kStatisticsFile, core::kStatisticsLevel, action, detail ? detail : ""});
}

void LogFeatureMsg(const std::string& feature, const std::string& detail) {
  Emit(core::LogRecord{kStatisticsFile, core::kStatisticsLevel, feature, detail});
}
