/*
 * Runs library jobs one at a time on a private thread and passes a scan's results through two
 * serial workers to the UI loop. RunScan compares the files under each root with the stored facts;
 * new and changed ones go to reader_ for their tags, then to writer_, which stores them and only
 * then tells the delegate. State changes go straight to writer_. mutex_ guards the job queue, the
 * pause and the quit flag, while stop_through_ is atomic so that Stopped needs no lock. The
 * numbers handed out by Enqueue decide which scans a Stop covers.
 */
#include "library/LibraryScanner.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "jxlib/Path.h"
#include "library/LibrarySongs.h"
#include "library/RootLocator.h"
#include "library/TagReader.h"
#include "os/UiLoop.h"

namespace modules {

namespace {

namespace fs = std::filesystem;

// The folder as the library keeps paths: native, normal, no trailing
// separator.
std::string NormalFolder(const std::string& folder) {
  // lexically_normal works on the text alone, so links stay unresolved and "/music/../a/" becomes
  // "/a". Single files go through here too, so that their paths match the stored ones.
  std::string path = fs::path(Dir::ToNative(folder)).lexically_normal().string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The separator check keeps "/music/rockabilly/x.mp3" out of "/music/rock". A folder is not under
// itself. After NormalFolder only "/" still ends in a separator.
bool IsUnder(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         (folder.back() == '/' || path[folder.size()] == '/');
}

// A folder that cannot be opened also gives the end iterator, so it counts as empty and its root
// as offline.
bool IsEmptyFolder(const std::string& folder) {
  std::error_code error;
  return fs::directory_iterator(folder, error) == fs::directory_iterator();
}

}  // namespace

// thread_ is the last member, so the worker starts only when everything it uses is constructed.
LibraryScanner::LibraryScanner(LibraryStore& store, os::UiLoop& loop, Delegate& delegate)
    : store_(store), loop_(loop), delegate_(delegate), thread_([this] { RunJobs(); }) {}

LibraryScanner::~LibraryScanner() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    // Covers every job so far, so that a running scan leaves its loops early; jobs still queued
    // are dropped by RunJobs.
    stop_through_ = last_sequence_;
  }
  wake_.notify_all();
  // The join has to come before the members go, because the job still running may post to reader_
  // and writer_.
  thread_.join();
}

void LibraryScanner::Load() {
  Enqueue([this](std::uint64_t) {
    // std::function needs a copyable callable, which a captured unique_ptr would prevent, hence
    // the shared holder.
    auto songs = std::make_shared<std::unique_ptr<LibrarySongs>>(
        LibrarySongs::FromTracks(store_.LoadTracks()));
    PostToUi([this, songs] { delegate_.OnLibraryLoaded(std::move(*songs)); });
  });
}

void LibraryScanner::Scan(ScanRequest request) {
  Enqueue([this, request = std::move(request)](std::uint64_t sequence) {
    RunScan(request, sequence);
  });
}

void LibraryScanner::Pause() {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = true;
}

void LibraryScanner::Resume() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = false;
  }
  wake_.notify_all();
}

void LibraryScanner::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // With scans 3 and 4 asked for, this becomes 4: both end early, and a scan 5 asked for later
    // is not affected. Clearing the pause lets a held scan reach its end.
    stop_through_ = last_sequence_;
    paused_ = false;
  }
  wake_.notify_all();
}

void LibraryScanner::Enqueue(std::function<void(std::uint64_t sequence)> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.emplace_back(++last_sequence_, std::move(job));
  }
  wake_.notify_all();
}

void LibraryScanner::RunJobs() {
  for (;;) {
    std::pair<std::uint64_t, std::function<void(std::uint64_t)>> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
      if (quit_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs without the lock, since a scan takes mutex_ itself and other threads must be able to
    // queue, pause or stop meanwhile.
    job.second(job.first);
  }
}

void LibraryScanner::RunScan(const ScanRequest& request, std::uint64_t sequence) {
  ScanSummary summary;
  Batch batch;
  // What the last scan found must be stored before this one compares.
  writer_.Drain();
  Known known = Stopped(sequence) ? Known() : store_.KnownFiles();
  Walk walk{request, sequence, known, batch, summary};
  for (const std::string& root : request.roots) {
    if (Stopped(sequence)) break;
    ScanRoot(NormalFolder(root), walk);
  }
  for (const std::string& file : request.files) {
    if (Stopped(sequence)) break;
    WaitWhilePaused(sequence);
    const std::string path = NormalFolder(file);
    if (TagReader::FormatOf(path) == 0) {
      ++summary.skipped_files;
      continue;
    }
    VisitFile(path, 0, walk);
  }
  FinishReads(batch, summary);
  summary.stopped = Stopped(sequence);
  // Goes through writer_ behind the store tasks of this scan, so the end is heard after its tracks
  // and states.
  writer_.Post([this, summary] {
    PostToUi([this, summary] { delegate_.OnScanFinished(summary); });
  });
}

void LibraryScanner::ScanRoot(const std::string& root, Walk& walk) {
  const std::optional<RootLocation> location = RootLocator::Locate(root);
  const std::optional<RootRecord> recorded = store_.FindRoot(root);
  const bool moved = recorded && location && !walk.request.explicit_choice &&
                     (recorded->device != location->device || recorded->mount != location->mount);
  // An empty root may be a mount point with nothing mounted. Treating these cases as offline,
  // before SaveRoot, keeps the recorded device and spares the songs from being marked missing.
  if (!location || moved || IsEmptyFolder(root)) {
    ++walk.summary.offline_roots;
    MarkOffline(root, walk);
    return;
  }
  const std::int64_t root_id = store_.SaveRoot(RootRecord{0, root, location->device,
                                                          location->mount});
  std::vector<std::string> unreadable;
  // After a stopped walk an unseen file proves nothing, so none is marked missing.
  if (WalkFolders(root, root_id, walk, unreadable)) MarkMissing(root, unreadable, walk);
}

bool LibraryScanner::WalkFolders(const std::string& root, std::int64_t root_id, Walk& walk,
                                 std::vector<std::string>& unreadable) {
  std::vector<fs::path> pending{fs::path(root)};
  while (!pending.empty()) {
    if (Stopped(walk.sequence)) return false;
    // The pause is looked at once per folder; the files of a folder already begun are still
    // visited.
    WaitWhilePaused(walk.sequence);
    const fs::path folder = std::move(pending.back());
    pending.pop_back();
    PostFolder(folder.string());
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
      entries.push_back(*it);
    }
    // An error part way through also discards the entries already listed. The folder is remembered
    // so that MarkMissing leaves known tracks below it alone.
    if (error) {
      ++walk.summary.skipped_folders;
      unreadable.push_back(folder.string());
      continue;
    }
    std::sort(entries.begin(), entries.end());
    std::vector<fs::path> subfolders;
    for (const fs::directory_entry& entry : entries) {
      const fs::file_status status = entry.symlink_status(error);
      if (fs::is_symlink(status)) {
        ++walk.summary.links_ignored;
      } else if (fs::is_directory(status)) {
        subfolders.push_back(entry.path());
      } else if (fs::is_regular_file(status) && TagReader::FormatOf(entry.path().string())) {
        VisitFile(entry.path().string(), root_id, walk);
        if (Stopped(walk.sequence)) return false;
      }
    }
    // Pushed in reverse onto a stack, so that a, b and c come off in that order, each with its
    // whole subtree before the next.
    pending.insert(pending.end(), subfolders.rbegin(), subfolders.rend());
  }
  return true;
}

void LibraryScanner::VisitFile(const std::string& path, std::int64_t root_id, Walk& walk) {
  struct stat info {};
  // A file that vanished since the listing returns before it is marked seen, so a known track of a
  // walked root can still become missing.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    ++walk.summary.skipped_files;
    return;
  }
  const std::int64_t mtime_ns =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  auto known = walk.known.find(path);
  if (known != walk.known.end()) {
    known->second.seen = true;
    // Both facts must match, the time to the nanosecond. An unchanged file is not read again, but
    // one stored in another state goes back to present.
    if (known->second.size == info.st_size && known->second.mtime_ns == mtime_ns) {
      if (known->second.state != TrackState::kPresent) {
        walk.batch.present_again.push_back(known->second.id);
      }
      ++walk.summary.unchanged;
      return;
    }
  }
  PendingRead read;
  read.track.path = path;
  read.track.root_id = root_id;
  read.track.size = info.st_size;
  read.track.mtime_ns = mtime_ns;
  read.track.added = walk.request.now;
  read.known = known != walk.known.end();
  walk.batch.to_read.push_back(std::move(read));
  if (walk.batch.to_read.size() >= kReadsPerChunk) SendReads(walk.batch);
  if (walk.batch.present_again.size() >= kBatchSize) SendPresentAgain(walk.batch);
}

// Offline tracks that are not found now become missing as well. Those below an unreadable folder
// keep their state, because their absence was not observed.
void LibraryScanner::MarkMissing(const std::string& root,
                                 const std::vector<std::string>& unreadable, Walk& walk) {
  std::vector<std::int64_t> missing;
  for (const auto& [path, file] : walk.known) {
    if (file.seen || file.state == TrackState::kMissing || !IsUnder(path, root)) continue;
    const std::string& track_path = path;
    const bool hidden = std::any_of(
        unreadable.begin(), unreadable.end(),
        [&track_path](const std::string& folder) { return IsUnder(track_path, folder); });
    if (!hidden) missing.push_back(file.id);
  }
  if (missing.empty()) return;
  writer_.Post([this, missing] { StoreStates(missing, TrackState::kMissing); });
}

// Missing tracks turn offline too, since nothing can be said about them while the root is away.
void LibraryScanner::MarkOffline(const std::string& root, Walk& walk) {
  std::vector<std::int64_t> offline;
  for (const auto& [path, file] : walk.known) {
    if (file.state != TrackState::kOffline && IsUnder(path, root)) offline.push_back(file.id);
  }
  if (offline.empty()) return;
  writer_.Post([this, offline] { StoreStates(offline, TrackState::kOffline); });
}

void LibraryScanner::SendReads(Batch& batch) {
  if (batch.to_read.empty()) return;
  reader_.Post([this, reads = std::move(batch.to_read)]() mutable { ReadTags(reads); });
  // A moved-from vector has unspecified contents; clearing it makes it ready for the next chunk.
  batch.to_read.clear();
}

void LibraryScanner::SendPresentAgain(Batch& batch) {
  if (batch.present_again.empty()) return;
  writer_.Post([this, ids = std::move(batch.present_again)] {
    StoreStates(ids, TrackState::kPresent);
  });
  batch.present_again.clear();
}

void LibraryScanner::FinishReads(Batch& batch, ScanSummary& summary) {
  SendReads(batch);
  SendPresentAgain(batch);
  // The remaining tracks, fewer than kBatchSize, are flushed on the reader thread, which fills
  // read_tracks_.
  reader_.Post([this] { StoreReadTracks(); });
  reader_.Drain();
  // With reader_ drained, no job there touches read_summary_, so this thread can take the counts
  // and reset them for the next scan.
  summary.added += read_summary_.added;
  summary.updated += read_summary_.updated;
  summary.skipped_files += read_summary_.skipped_files;
  read_summary_ = ScanSummary();
}

void LibraryScanner::ReadTags(std::vector<PendingRead>& reads) {
  for (PendingRead& read : reads) {
    if (!TagReader::Read(read.track)) {
      ++read_summary_.skipped_files;
      continue;
    }
    ++(read.known ? read_summary_.updated : read_summary_.added);
    read_tracks_.push_back(std::move(read.track));
    // Eight full chunks of 32 without a failed read make one write of 256.
    if (read_tracks_.size() >= kBatchSize) StoreReadTracks();
  }
}

void LibraryScanner::StoreReadTracks() {
  if (read_tracks_.empty()) return;
  writer_.Post([this, tracks = std::move(read_tracks_)]() mutable {
    // When the write fails the delegate hears nothing, so the UI is not given tracks the store did
    // not take.
    if (!store_.WriteTracks(tracks)) return;
    PostToUi([this, tracks = std::move(tracks)]() mutable {
      delegate_.OnTracksFound(std::move(tracks));
    });
  });
  read_tracks_.clear();
}

void LibraryScanner::StoreStates(const std::vector<std::int64_t>& ids, TrackState state) {
  if (!store_.SetStates(ids, state)) return;
  PostToUi([this, ids, state] { delegate_.OnTrackStates(ids, state); });
}

void LibraryScanner::WaitWhilePaused(std::uint64_t sequence) {
  std::unique_lock<std::mutex> lock(mutex_);
  // A stop or the destructor must also end the wait, or the join would hang on a paused scan.
  wake_.wait(lock, [&] { return !paused_ || quit_ || Stopped(sequence); });
}

void LibraryScanner::PostFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(folder_mutex_);
  latest_folder_ = folder;
  // The waiting task picks up whatever name is latest when it runs, so a fast walk keeps one such
  // task queued rather than one per folder.
  if (folder_posted_) return;
  folder_posted_ = true;
  PostToUi([this] {
    std::string folder;
    {
      std::lock_guard<std::mutex> lock(folder_mutex_);
      folder.swap(latest_folder_);
      folder_posted_ = false;
    }
    delegate_.OnScanFolder(folder);
  });
}

void LibraryScanner::PostToUi(std::function<void()> task) {
  // The check covers only the start of a task, not its whole run, so the scanner has to be
  // destroyed on the UI thread.
  loop_.PostTaskFromAnyThread([alive = alive_weak_, task = std::move(task)] {
    if (alive.lock()) task();
  });
}

}  // namespace modules
