#include "TaskFileName.h"

#include "datadef/SongInfoBase.h"

namespace modules {

namespace {

// Bytes of a name before its extension: file systems allow 255, and
// " (999).ape.part" must still fit.
constexpr size_t kMaxStemBytes = 200;
constexpr const char* kUnnamed = "未命名";

// Cuts UTF-8 text to at most `limit` bytes without splitting a character.
std::string CutUtf8(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::string TaskFileName::Safe(const std::string& name) {
  std::string safe;
  for (char c : name) {
    const bool reserved = std::string("/\\:*?\"<>|").find(c) != std::string::npos;
    safe += (reserved || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
  }
  const size_t first = safe.find_first_not_of(" .");
  if (first == std::string::npos) return kUnnamed;
  safe = CutUtf8(safe.substr(first), kMaxStemBytes);
  const size_t last = safe.find_last_not_of(" .");
  return safe.substr(0, last + 1);
}

std::string TaskFileName::For(const CSongInfoBase& song, const std::string& extension) {
  const std::string title = song.GetArtist().empty()
                                ? song.GetSongName()
                                : song.GetArtist() + " - " + song.GetSongName();
  return Safe(title) + extension;
}

}  // namespace modules
