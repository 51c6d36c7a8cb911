// The local library's worker thread. It loads the stored library at start
// (one query, the song records and groups built off the UI thread) and
// runs scans: it walks music roots without following symbolic links,
// re-reads a file only when its size or modification time changed, writes
// what it read in batches of kBatchSize tracks per transaction, and tells a
// root that cannot be reached (missing, empty, or no longer on the device it
// was recorded on) apart from files that are gone, so that no song is ever
// dropped. Jobs run in the order they were asked for. A scan is a
// pipeline of three threads: the walk (folders, file facts, what changed),
// the tag reads, and the store, so that each overlaps the others. Everything the
// delegate hears arrives as tasks posted to the UI loop, in order; none
// arrives after the scanner is destroyed.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "library/LibraryStore.h"
#include "library/SerialWorker.h"
#include "library/TrackRecord.h"

namespace os {
class UiLoop;
}

namespace modules {

class LibrarySongs;

struct ScanRequest {
  // Folders to walk. An explicit choice of the user takes a root on the
  // device it is on now; the automatic scans hold roots to the device they
  // were recorded on.
  std::vector<std::string> roots;
  bool explicit_choice = false;
  // Single files to add.
  std::vector<std::string> files;
  // Added time of the tracks the scan finds (the UI loop's clock).
  std::int64_t now = 0;
};

struct ScanSummary {
  int added = 0;
  int updated = 0;
  int unchanged = 0;
  int skipped_files = 0;
  int skipped_folders = 0;
  int links_ignored = 0;
  int offline_roots = 0;
  bool stopped = false;
};

class LibraryScanner {
 public:
  static constexpr size_t kBatchSize = 256;
  // Files handed to the tag reads at a time.
  static constexpr size_t kReadsPerChunk = 32;
  // Work waiting at each stage before the one before it waits.
  static constexpr size_t kChunksAhead = 8;

  // Called on the UI thread.
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void OnLibraryLoaded(std::unique_ptr<LibrarySongs> songs) = 0;
    virtual void OnScanFolder(const std::string& folder) = 0;
    // New or changed tracks, already stored (with their ids).
    virtual void OnTracksFound(std::vector<TrackRecord> tracks) = 0;
    virtual void OnTrackStates(std::vector<std::int64_t> ids, TrackState state) = 0;
    virtual void OnScanFinished(const ScanSummary& summary) = 0;
  };

  LibraryScanner(LibraryStore& store, os::UiLoop& loop, Delegate& delegate);
  LibraryScanner(const LibraryScanner&) = delete;
  LibraryScanner& operator=(const LibraryScanner&) = delete;
  // Stops the running job and joins the thread.
  ~LibraryScanner();

  void Load();
  void Scan(ScanRequest request);
  // Pausing holds the running scan between two files; stopping ends it and
  // every scan asked for so far (each still reports its end).
  void Pause();
  void Resume();
  void Stop();

 private:
  using Known = std::unordered_map<std::string, KnownFile>;
  struct PendingRead {
    TrackRecord track;
    bool known = false;
  };
  // What the walk hands on.
  struct Batch {
    std::vector<PendingRead> to_read;
    std::vector<std::int64_t> present_again;
  };
  struct Walk {
    const ScanRequest& request;
    std::uint64_t sequence;
    Known& known;
    Batch& batch;
    ScanSummary& summary;
  };

  void Enqueue(std::function<void(std::uint64_t sequence)> job);
  void RunJobs();
  void RunScan(const ScanRequest& request, std::uint64_t sequence);
  void ScanRoot(const std::string& root, Walk& walk);
  // False when the scan was stopped on the way.
  bool WalkFolders(const std::string& root, std::int64_t root_id, Walk& walk,
                   std::vector<std::string>& unreadable);
  void VisitFile(const std::string& path, std::int64_t root_id, Walk& walk);
  void MarkMissing(const std::string& root, const std::vector<std::string>& unreadable,
                   Walk& walk);
  void MarkOffline(const std::string& root, Walk& walk);
  void SendReads(Batch& batch);
  void SendPresentAgain(Batch& batch);
  // Hands on what the walk holds and waits for the tag reads to end; their
  // counts join `summary`.
  void FinishReads(Batch& batch, ScanSummary& summary);
  // On the tag-reading thread.
  void ReadTags(std::vector<PendingRead>& reads);
  void StoreReadTracks();
  // On the store thread.
  void StoreStates(const std::vector<std::int64_t>& ids, TrackState state);
  bool Stopped(std::uint64_t sequence) const { return sequence <= stop_through_.load(); }
  void WaitWhilePaused(std::uint64_t sequence);
  void PostFolder(const std::string& folder);
  void PostToUi(std::function<void()> task);

  LibraryStore& store_;
  os::UiLoop& loop_;
  Delegate& delegate_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<std::uint64_t, std::function<void(std::uint64_t)>>> jobs_;
  std::uint64_t last_sequence_ = 0;
  std::atomic<std::uint64_t> stop_through_ = 0;
  bool paused_ = false;
  bool quit_ = false;

  std::mutex folder_mutex_;
  std::string latest_folder_;
  bool folder_posted_ = false;

  // Posted tasks hold this weakly: once the scanner is gone they do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::weak_ptr<bool> alive_weak_ = alive_;
  // Only the tag-reading thread touches these.
  std::vector<TrackRecord> read_tracks_;
  ScanSummary read_summary_;

  SerialWorker writer_{kChunksAhead};
  SerialWorker reader_{kChunksAhead};
  std::thread thread_;
};

}  // namespace modules
