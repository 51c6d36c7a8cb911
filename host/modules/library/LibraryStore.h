// The local library on SQLite, in the data folder: the music roots with the
// device and mount they were recorded on, and the tracks with their file
// facts, tags, properties and state, searchable through an FTS5 trigram
// index. The scanner's worker thread and the UI thread share one store, so
// every call holds the store's lock; a batch of tracks is one transaction.
// A damaged file is moved aside ("<path>.corrupt-<n>") and a fresh library
// starts; a file that cannot be opened gives a library in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "library/TrackRecord.h"

struct sqlite3;

namespace modules {

class SqlStatement;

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
  ~LibraryStore();

  bool in_memory() const { return in_memory_; }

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
  bool Open(const std::string& path);
  bool PrepareSchema();
  void ReleaseStatements();
  bool Exec(const char* sql);
  bool InTransaction(const std::function<bool()>& work);
  void Report(const std::string& what) const;

  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
  bool in_memory_ = false;
  std::unique_ptr<SqlStatement> upsert_;
  std::unique_ptr<SqlStatement> last_id_;
  std::unique_ptr<SqlStatement> index_new_;
};

}  // namespace modules
