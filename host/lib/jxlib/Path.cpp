/*
 * Splits, joins and normalizes paths as plain text, accepting both separators, and asks the file
 * system a few questions about them. The text helpers build on FileNameStart, RootLength and
 * SeparatorOf and never touch the disk. The functions that do touch it pass the path through
 * ToNative first and report failure as false instead of throwing file-system errors.
 */
#include "jxlib/Path.h"

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace Dir {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Index just past the last separator, or 0 when there is none.
size_t FileNameStart(const std::string& path) {
  size_t last = path.find_last_of("\\/");
  return last == std::string::npos ? 0 : last + 1;
}

std::string ProbeFileName() {
  static std::atomic<unsigned> counter{0};
  char name[96];
  // The process id separates running processes and the counter separates calls within one, so a
  // retry gets a new name.
  std::snprintf(name, sizeof(name), ".jxprobe-%ld-%u-%zx", static_cast<long>(getpid()),
                counter.fetch_add(1), reinterpret_cast<size_t>(&counter));
  return name;
}

// The part of the path that ".." cannot climb above: "D:\\", "D:", "/", or
// the two separators that open a share name.
size_t RootLength(const std::string& path) {
  // "D:\Music" gives 3, "D:x" gives 2, "\\host\a" gives 2, "/music" gives 1 and "music" gives 0.
  // The cast keeps isalpha defined for bytes above 0x7F.
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
    return path.size() > 2 && IsSeparator(path[2]) ? 3 : 2;
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]))
    return 2;
  return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

}  // namespace

std::string GetFileExtension(const std::string& path) {
  // Starting at the file name keeps dots in folder names out: "D:\v1.2\song" gives "", while
  // "a.tar.gz" gives ".tar.gz".
  size_t dot = path.find('.', FileNameStart(path));
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string GetFilePath(const std::string& path) {
  return path.substr(0, FileNameStart(path));
}

std::string GetShortFileName(const std::string& path) {
  size_t end = path.size();
  // Separators at the end go first, or "D:\Pop\" would give an empty name. A path of separators
  // alone still gives "".
  while (end > 0 && IsSeparator(path[end - 1]))
    --end;
  std::string trimmed = path.substr(0, end);
  return trimmed.substr(FileNameStart(trimmed));
}

bool IsExistFile(const std::string& path) {
  if (path.empty())
    return false;
  std::error_code error;
  return std::filesystem::exists(ToNative(path), error);
}

bool IsDirectory(const std::string& path) {
  if (path.empty())
    return false;
  std::error_code error;
  return std::filesystem::is_directory(ToNative(path), error);
}

bool CreateDirectory(const std::string& path) {
  if (path.empty())
    return false;
  std::error_code error;
  std::filesystem::create_directories(ToNative(path), error);
  // create_directories returns false for a folder that already exists, so the answer comes from
  // looking at the result.
  return IsDirectory(path);
}

bool CanWriteInFolder(const std::string& folder) {
  if (!IsDirectory(folder))
    return false;
  // A few attempts in case a stale probe of the same name is in the way.
  for (int attempt = 0; attempt < 4; ++attempt) {
    std::string probe = ToNative(JoinPath(folder, ProbeFileName()));
    // The "x" mode makes fopen fail when the file exists, so a file already there is neither
    // emptied nor removed below.
    std::FILE* file = std::fopen(probe.c_str(), "wbx");
    if (!file) {
      // Only a name clash is worth another attempt; other errors mean that the folder cannot be
      // written to.
      if (errno == EEXIST)
        continue;
      return false;
    }
    std::fclose(file);
    std::remove(probe.c_str());
    return true;
  }
  return false;
}

char SeparatorOf(const std::string& path) {
  bool has_backslash = path.find('\\') != std::string::npos;
  bool has_slash = path.find('/') != std::string::npos;
  return has_backslash && !has_slash ? '\\' : '/';
}

std::string ConfirmDirectory(const std::string& path) {
  // An empty path stays empty rather than turning into the root folder.
  if (path.empty() || IsSeparator(path.back()))
    return path;
  return path + SeparatorOf(path);
}

std::string ToNative(const std::string& path) {
  std::string native = path;
  for (char& c : native) {
    if (c == '\\')
      c = '/';
  }
  return native;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty())
    return name;
  size_t start = 0;
  // Separators at the start of the name are dropped, so "/m" and "/a" give "/m/a". An empty name
  // gives the folder with its separator.
  while (start < name.size() && IsSeparator(name[start]))
    ++start;
  return ConfirmDirectory(folder) + name.substr(start);
}

std::string NormalizePath(const std::string& path) {
  const size_t root_length = RootLength(path);
  const char separator = SeparatorOf(path);
  std::vector<std::string> components;
  // Leading ".." of a relative path have nothing to take away and stay.
  size_t kept_parents = 0;
  size_t start = root_length;
  // Reaching path.size() yields one last empty component, which is skipped; start then moves past
  // the end and the loop stops.
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos)
      end = path.size();
    std::string component = path.substr(start, end - start);
    start = end + 1;
    if (component.empty() || component == ".")
      continue;
    if (component != "..") {
      components.push_back(std::move(component));
    } else if (components.size() > kept_parents) {
      // Only a real name is taken away. In "../a/.." the first ".." is kept, "a" is pushed and
      // popped, and ".." remains.
      components.pop_back();
    } else if (root_length == 0) {
      // Under a root neither branch applies and the ".." is dropped, so "/../a" gives "/a".
      components.push_back(std::move(component));
      ++kept_parents;
    }
  }
  std::string normal = path.substr(0, root_length);
  // "q/../D:x" must not turn into the drive path "D:x".
  if (root_length == 0 && !components.empty() && RootLength(components.front()) != 0)
    normal = std::string(".") + separator;
  for (size_t i = 0; i < components.size(); ++i) {
    if (i > 0)
      normal += separator;
    normal += components[i];
  }
  // Without components nothing is added: "/" already ends in its root separator, and "a/../" must
  // stay "" rather than become "/".
  if (!components.empty() && !path.empty() && IsSeparator(path.back()))
    normal += separator;
  return normal;
}

bool HasControlCharacter(const std::string& path) {
  for (char c : path) {
    // Plain char may be signed, and UTF-8 bytes from 0x80 up would then compare as less than 0x20.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F)
      return true;
  }
  return false;
}

}  // namespace Dir
