// One music file of the library as the store keeps it: where it is, what
// its file looked like when it was read, its tags and audio properties, and
// whether it can be reached now.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "jxlib/CodePage.h"

namespace modules {

enum class TrackState {
  // Seen by the last scan of its folder.
  kPresent = 0,
  // Its music root is unreachable (missing, empty or on another device).
  kOffline = 1,
  // Its root was scanned but the file was not found there.
  kMissing = 2,
};

struct TrackRecord {
  std::int64_t id = 0;
  std::int64_t root_id = 0;
  std::string path;
  std::int64_t size = 0;
  // Modification time in nanoseconds since 1970.
  std::int64_t mtime_ns = 0;
  // Tag texts in UTF-8; empty when the file has none.
  std::string title;
  std::string artist;
  std::string album;
  int format = 0;
  int sample_rate_hz = 0;
  int bit_rate_kbps = 0;
  int length_ms = 0;
  // Seconds since 1970 when the file first entered the library.
  std::int64_t added = 0;
  TrackState state = TrackState::kPresent;
};

// The name the library shows: the tag title, or, when the file has no title,
// its file name without the extension, decoded (a name from a GBK archive
// is not UTF-8). The path keeps the file's own bytes.
inline std::string ShownName(const TrackRecord& track) {
  if (!track.title.empty()) return track.title;
  return ShownText(std::filesystem::path(track.path).stem().string());
}

}  // namespace modules
