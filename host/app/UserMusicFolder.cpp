/*
 * Works out the music folder in two stages: the environment gives the home and config folders,
 * then the text of user-dirs.dirs is parsed line by line. A file that is absent or names nothing
 * usable gives an empty result, which leads to the Music fallback.
 */
#include "UserMusicFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr char kKey[] = "XDG_MUSIC_DIR=";
constexpr char kHome[] = "$HOME";

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A file that cannot be opened reads as empty text, so callers need no separate error path.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

std::string UserMusicFolder::Find() {
  std::string home = Environment("HOME");
  if (home.empty()) home = ".";
  std::string config = Environment("XDG_CONFIG_HOME");
  if (config.empty()) config = (std::filesystem::path(home) / ".config").string();
  const std::string named =
      FromUserDirs(ReadFile(std::filesystem::path(config) / "user-dirs.dirs"), home);
  return named.empty() ? (std::filesystem::path(home) / "Music").string() : named;
}

std::string UserMusicFolder::FromUserDirs(const std::string& user_dirs, const std::string& home) {
  std::istringstream lines(user_dirs);
  std::string line;
  std::string named;
  while (std::getline(lines, line)) {
    const size_t start = line.find_first_not_of(" \t");
    // The match starts at the first non-blank character, so a line commented out with # is
    // skipped.
    if (start == std::string::npos || line.compare(start, sizeof(kKey) - 1, kKey) != 0) continue;
    std::string value = line.substr(start + sizeof(kKey) - 1);
    const size_t end = value.find_last_not_of(" \t\r");
    value = end == std::string::npos ? "" : value.substr(0, end + 1);
    // The size test keeps a lone quote, which is both front and back, from passing as a quoted
    // value.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    // The file names either a path below $HOME or an absolute one.
    if (value.rfind(kHome, 0) == 0 &&
        (value.size() == sizeof(kHome) - 1 || value[sizeof(kHome) - 1] == '/')) {
      // With home "/home/u", "$HOME/Tunes/" becomes "/home/u/Tunes/", while "$HOMEX/a" stays as it
      // is and fails the next test.
      value = home + value.substr(sizeof(kHome) - 1);
    }
    if (value.empty() || value.front() != '/') continue;
    // The last assignment wins, as when the shell reads the file.
    named = std::filesystem::path(value).lexically_normal().string();
  }
  // Normalising keeps a trailing slash; it is dropped here, except from the root folder itself.
  if (named.size() > 1 && named.back() == '/') named.pop_back();
  return named;
}
