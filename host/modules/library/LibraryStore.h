// The local library on SQLite, in the data folder: the music roots with the
// device and mount they were recorded on, and the tracks with their file
// facts, tags, properties and state, searchable through an FTS5 trigram
// index. The scanner's worker thread and the UI thread share one store, so
// every call holds the store's lock; a batch of tracks is one transaction.
// The file opens as every store's does (core::SqliteFile): a damaged one is
// moved aside and the tracks, roots and edits that still read go on in a
// fresh one, which a scan of the roots then completes; a file that cannot be
// opened gives a library in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/SqliteFile.h"
#include "library/TrackRecord.h"

namespace modules {

struct RootRecord {
  std::int64_t id = 0;
  std::string path;
  std::int64_t device = 0;
  std::string mount;
};

// What a scan needs to know of a file to tell whether it changed.
struct KnownFile {
  std::int64_t id = 0;
  std::int64_t size = 0;
  std::int64_t mtime_ns = 0;
  TrackState state = TrackState::kPresent;
  // Set by a scan that found the file.
  bool seen = false;
};

class LibraryStore {
 public:
  // Opens (or creates) the library at `path`; "" opens one in memory.
  explicit LibraryStore(const std::string& path);
  LibraryStore(const LibraryStore&) = delete;
  LibraryStore& operator=(const LibraryStore&) = delete;

  bool in_memory() const { return file_.in_memory(); }
  // True when the file was damaged and moved aside at open: what it lost
  // comes back by a scan of the roots.
  bool rebuilt() const { return !file_.aside().empty(); }

  // Every track in the order the library gained them: one query.
  std::vector<TrackRecord> LoadTracks();
  std::unordered_map<std::string, KnownFile> KnownFiles();

  // Inserts the tracks or updates those whose path is known; fills in each
  // one's id and, for a known track, its first added time.
  bool WriteTracks(std::vector<TrackRecord>& tracks);
  bool SetStates(const std::vector<std::int64_t>& ids, TrackState state);
  // An empty title keeps the name shown (the file name).
  bool UpdateTags(std::int64_t id, const std::string& title, const std::string& artist,
                  const std::string& album);
  bool UpdateFileFacts(std::int64_t id, std::int64_t size, std::int64_t mtime_ns);
  bool RemoveTracks(const std::vector<std::int64_t>& ids);

  std::optional<RootRecord> FindRoot(const std::string& path);
  // Records the root (replacing the device and mount of a known path); its id.
  std::int64_t SaveRoot(const RootRecord& root);

  // Ids of the tracks whose title, artist or album contains `text`, in
  // library order.
  std::vector<std::int64_t> Search(const std::string& text);

  std::string GetMeta(const std::string& key);
  void SetMeta(const std::string& key, const std::string& value);

 private:
  bool InTransaction(const std::function<bool()>& work);

  mutable std::mutex mutex_;
  core::SqliteFile file_;
};

}  // namespace modules
