/*
 * Turns the calls of the views into jobs for the scanner and the recognizer, and their callbacks
 * into changes of the song tree, the store and messages to the observer. work_state_ keeps the two
 * kinds of work apart: a recognition starts only from idle, and a scan is refused while one runs,
 * though scans may queue behind each other. Each scan is entered in root_check_ just before the
 * scanner gets it, and OnScanFinished takes one entry out, so both sides must stay paired.
 * OnLibraryLoaded replaces the whole tree, so list and song pointers taken before it must not be
 * kept.
 */
#include "library/LocalMusicModule.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "JxLib/Diagnostics.h"
#include "datadef/SongListBase.h"
#include "host/ConfigManager.h"
#include "host/Log.h"
#include "jxlib/CodePage.h"
#include "jxlib/Path.h"
#include "library/LibrarySongs.h"
#include "library/TagWriter.h"
#include "os/OsServices.h"
#include "os/Time.h"

namespace modules {

namespace {

constexpr const char* kWhere = "modules::LocalMusicModule";
constexpr const char* kLogFile = "LocalMusic.txt";
constexpr const char* kStoreName = "library.db";

// The text goes in as an argument of "%s", so a percent sign in a path is not read as a format.
void Log(const std::string& tag, const std::string& text) {
  WriteModuleLog(kLogFile, 1, std::string("LocalMusicModule::") + tag, "%s", text.c_str());
}

// A strict less-than for the keys that SortCurList lets through; key 4 has no case of its own and
// lands in the default, the added time. A song without a local resource counts as size 0.
bool SortsBefore(const CSongInfoBase& a, const CSongInfoBase& b, int key) {
  auto size = [](const CSongInfoBase& s) {
    return s.GetLocalRes() ? s.GetLocalRes()->GetFileSize() : 0;
  };
  switch (key) {
    case 0: return a.GetSongName() < b.GetSongName();
    case 1: return a.GetArtist() < b.GetArtist();
    case 2: return a.GetAlbum() < b.GetAlbum();
    case 100: return size(a) < size(b);
    default: return a.GetAddedTime() < b.GetAddedTime();
  }
}

// An empty data folder gives "", which LibraryStore opens as a library in memory, and not a bare
// file name in the working folder.
std::string StorePath(const std::string& data_folder) {
  return data_folder.empty() ? "" : Dir::JoinPath(Dir::ToNative(data_folder), kStoreName);
}

}  // namespace

// songs_ starts as an empty tree, so calls that come before the load ends have a root and a
// current list to work on. The recognizer and the scanner hold references to the store, which
// therefore has to be declared, and so built, before them.
LocalMusicModule::LocalMusicModule(Options options, os::UiLoop& loop)
    : options_(std::move(options)),
      loop_(loop),
      store_(std::make_unique<LibraryStore>(StorePath(options_.data_folder))),
      songs_(std::make_unique<LibrarySongs>()),
      recognizer_(*store_, loop, *this),
      scanner_(std::make_unique<LibraryScanner>(*store_, loop, *this)) {
  // The load is asked for before the scan below, and jobs run in that order; the other way round,
  // the loaded tree would replace one that already held scanned tracks.
  scanner_->Load();
  // What a damaged library lost comes back from the roots.
  if (store_->rebuilt() && !options_.music_roots.empty()) {
    ScanRequest request;
    request.roots = options_.music_roots;
    BeginScan(std::move(request));
  }
}

// Reset in the body, while the members and this class's overrides are still in place, because the
// scanner holds the store by reference and this object as its delegate.
LocalMusicModule::~LocalMusicModule() { scanner_.reset(); }

int LocalMusicModule::GetWorkState() { return work_state_; }

void LocalMusicModule::AddFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  ScanRequest request;
  request.files = paths;
  BeginScan(std::move(request));
}

void LocalMusicModule::SetScanFolder(const std::string& folder) { scan_folder_ = folder; }

// The setting "scantype" picks what is walked: 0 the folder from SetScanFolder, 2 the folder of
// the current directory group, 1 and 3 all music roots. With type 2 and an artist group showing,
// the scan falls back to the music roots. Only a folder picked by the user is marked
// explicit_choice.
void LocalMusicModule::StartScan() {
  int type = 0;
  AfxGetConfigManager()->GetConfigInt("localmusiclib", "scantype", type, 0);
  ScanRequest request;
  CSongListBase* current = songs_->current();
  switch (type) {
    case 0:
      request.roots = {scan_folder_};
      request.explicit_choice = true;
      break;
    case 2:
      if (songs_->IsGroup(current) && current->GetListKind() == kListKindDirectory) {
        request.roots = {current->GetFolderPath()};
        request.explicit_choice = true;
      } else {
        request.roots = options_.music_roots;
      }
      break;
    case 1:
    case 3:
      request.roots = options_.music_roots;
      break;
    default:
      JxLib::DiagnosticAssert("scantype", kWhere);
      return;
  }
  // scan_folder_ is empty until SetScanFolder is called, so type 0 without a chosen folder ends at
  // the check below instead of queueing a scan of "".
  std::erase(request.roots, std::string());
  if (request.roots.empty()) {
    JxLib::DiagnosticAssert("folder", kWhere);
    return;
  }
  BeginScan(std::move(request));
}

// Scans that overlap form one run with one start and one finish message. Two AddFiles calls in a
// row take scans_pending_ from 0 to 1, which announces the start and resets the counters, then
// from 1 to 2, which does neither. A scan queued while the run is paused leaves it paused.
void LocalMusicModule::BeginScan(ScanRequest request) {
  if (work_state_ == kLocalRecognizing || work_state_ == kLocalRecognizePaused) {
    Log("BeginScan", "a recognition runs; the scan is not started");
    return;
  }
  request.now = os::NowSeconds();
  if (scans_pending_++ == 0) {
    work_state_ = kLocalScanning;
    added_in_run_ = 0;
    added_untold_ = false;
    last_scan_ = ScanSummary();
    notifier_.ScanStart();
  }
  // Entered before the scanner gets the job, so that its first results already find the right kind
  // in root_check_.
  root_check_.Queued(RootCheck::Job::kScan);
  scanner_->Scan(std::move(request));
}

// Before the load has ended the wish is only armed; OnLibraryLoaded takes it up once the real tree
// is in place.
void LocalMusicModule::CheckRootsInBackground() {
  if (!loaded_) {
    root_check_.Arm();
    return;
  }
  StartRootCheck();
}

// Leaves work_state_ and scans_pending_ alone, which is what keeps the check in the background.
// With no roots it returns before Queued, since an entry without a scan would never be taken out
// and would shift every later result to the wrong job.
void LocalMusicModule::StartRootCheck() {
  ScanRequest request = RootCheck::Request(options_.music_roots);
  if (request.roots.empty()) return;
  request.now = os::NowSeconds();
  Log("StartRootCheck", "looking at the music roots");
  root_check_.Queued(RootCheck::Job::kRootCheck);
  scanner_->Scan(std::move(request));
}

void LocalMusicModule::FinishRootCheck(const ScanSummary& summary) {
  WriteModuleLog(kLogFile, 1, "LocalMusicModule::FinishRootCheck",
                 "added %d, updated %d, unchanged %d; %d roots offline%s", summary.added,
                 summary.updated, summary.unchanged, summary.offline_roots,
                 summary.stopped ? "; stopped" : "");
  // The views refill where they are: a check nobody asked for brings no
  // page to the front.
  notifier_.ListCreated(songs_->root());
  notifier_.ListReload();
  // A first start's library was empty when it loaded; now the check filled it.
  TellLoadedOnce();
}

// Called after the load and after each root check; the message goes out the first time the library
// holds songs, and at most once in the module's life.
void LocalMusicModule::TellLoadedOnce() {
  if (loaded_told_ || songs_->size() == 0) return;
  loaded_told_ = true;
  notifier_.MusicLoaded();
}

void LocalMusicModule::PauseScan() {
  if (work_state_ != kLocalScanning) return;
  work_state_ = kLocalScanPaused;
  scanner_->Pause();
  notifier_.ScanPause();
}

// Batches that came in during the pause were merged and counted but not told. With 40 songs added
// before the pause and 10 during it, the one message sent here says 50.
void LocalMusicModule::ResumeScan() {
  if (work_state_ != kLocalScanPaused) return;
  work_state_ = kLocalScanning;
  scanner_->Resume();
  notifier_.ScanResume();
  if (std::exchange(added_untold_, false)) notifier_.ScanAdded(added_in_run_);
}

// The state is left as it is; it turns idle in OnScanFinished, when the last pending scan has
// reported. A background check on its own is not reached from here, because the state is then
// idle.
void LocalMusicModule::StopScan() {
  if (work_state_ == kLocalScanning || work_state_ == kLocalScanPaused) scanner_->Stop();
}

void LocalMusicModule::RecognizeList(CSongListBase* list) {
  if (!songs_->Owns(list)) {
    JxLib::DiagnosticAssert("list", kWhere);
    return;
  }
  Recognize(list->GetSongInfoVector());
}

void LocalMusicModule::RecognizeSongs(const Rows& rows) {
  SongList songs;
  GetSongsByRows(rows, songs);
  Recognize(songs);
}

// The recognizer gets ids, not pointers, so a song removed while it works is simply not found
// later. Songs the library does not know are left out. An empty list still runs through start and
// finish, so the views get both messages.
void LocalMusicModule::Recognize(const SongList& songs) {
  if (work_state_ != kLocalIdle) {
    Log("Recognize", "the library is busy; the recognition is not started");
    return;
  }
  std::vector<std::int64_t> ids;
  for (CSongInfoBase* song : songs) {
    if (LibrarySongs::Entry* entry = songs_->FindBySong(song)) ids.push_back(entry->id);
  }
  work_state_ = kLocalRecognizing;
  notifier_.RecognizeStart();
  recognizer_.Start(std::move(ids));
}

void LocalMusicModule::PauseRecognize() {
  if (work_state_ != kLocalRecognizing) return;
  work_state_ = kLocalRecognizePaused;
  recognizer_.Pause();
  notifier_.RecognizePause();
}

void LocalMusicModule::ResumeRecognize() {
  if (work_state_ != kLocalRecognizePaused) return;
  work_state_ = kLocalRecognizing;
  recognizer_.Resume();
  notifier_.RecognizeResume();
}

// The recognizer reports its end from within Stop, so OnRecognizeFinished has already set the
// state to idle when this returns.
void LocalMusicModule::StopRecognize() {
  if (work_state_ == kLocalRecognizing || work_state_ == kLocalRecognizePaused) {
    recognizer_.Stop();
  }
}

void LocalMusicModule::SetArrangeType(int grouping, int flag) {
  if (grouping != 0 && grouping != 1) {
    JxLib::DiagnosticAssert("grouping", kWhere);
    return;
  }
  // Kept besides the tree's own setting, because the tree that OnLibraryLoaded brings in must be
  // given the same grouping.
  grouping_ = grouping;
  songs_->SetGrouping(grouping);
  AnnounceRoot();
}

bool LocalMusicModule::GetRootList(CSongListBase*& out) {
  out = songs_->root();
  return true;
}

void LocalMusicModule::SetCurList(CSongListBase* list) {
  if (!songs_->Owns(list)) {
    JxLib::DiagnosticAssert("list", kWhere);
    return;
  }
  songs_->SetCurrent(list);
  notifier_.ShowList(list);
}

bool LocalMusicModule::GetCurList(CSongListBase*& out) {
  out = songs_->current();
  return true;
}

// Reorders the current list's own vector, so the row numbers passed to GetSongByRow afterwards
// follow the new order. Other keys than the five listed are ignored. The sort is stable: songs
// that compare equal keep the order they had.
void LocalMusicModule::SortCurList(int key) {
  if (key != 0 && key != 1 && key != 2 && key != 100 && key != 4) return;
  CSongListBase* current = songs_->current();
  std::vector<CSongInfoBase*>& songs = current->GetSongInfoVector();
  std::stable_sort(songs.begin(), songs.end(),
                   HeaderSort::Ordered(sort_.Next(current, key),
                                       [key](const CSongInfoBase* a, const CSongInfoBase* b) {
                                         return SortsBefore(*a, *b, key);
                                       }));
  notifier_.ShowList(songs_->current());
}

// The index among the root's children of the first group with this name, or -1.
int LocalMusicModule::FindGroup(const std::string& name) {
  const std::vector<CSongListBase*>& groups = songs_->root()->GetChildrenVector();
  for (size_t i = 0; i < groups.size(); ++i) {
    if (groups[i]->GetName() == name) return static_cast<int>(i);
  }
  return -1;
}

void LocalMusicModule::RemoveGroup(CSongListBase* group, bool from_disk) {
  if (!songs_->IsGroup(group)) {
    JxLib::DiagnosticAssert("group", kWhere);
    return;
  }
  // Told while the group still exists, because the removal below may take the emptied group out of
  // the tree.
  notifier_.ListRemoved(group);
  // A copy, since taking songs out may change the group's own vector while it is being walked.
  const SongList songs = group->GetSongInfoVector();
  Remove(songs, from_disk);
}

void LocalMusicModule::RenameGroup(CSongListBase* group, const std::string& name) {
  if (!songs_->IsGroup(group) || name.empty()) {
    JxLib::DiagnosticAssert("group", kWhere);
    return;
  }
  // For groups of other kinds only the shown name changes; neither the songs nor the store are
  // touched.
  if (group->GetListKind() != kListKindArtist) {
    group->SetShowName(name);
    notifier_.ListCreated(songs_->root());
    return;
  }
  // Renaming an artist group names the artist of its songs.
  const SongList songs = group->GetSongInfoVector();
  // Walks the copy, because Regroup may move each song out of this group. A song without a title
  // of its own passes "" to the store, so that the file name shown in its place is not saved as a
  // title.
  for (CSongInfoBase* song : songs) {
    LibrarySongs::Entry* entry = songs_->FindBySong(song);
    song->SetArtist(name);
    store_->UpdateTags(entry->id, entry->titled ? song->GetSongName() : "", name,
                       song->GetAlbum());
    songs_->Regroup(*entry);
  }
  AnnounceRoot();
}

// Rows outside the current list are dropped, and the result is false only when none is left: with
// 3 songs, rows 1 and 7 give one song and true.
bool LocalMusicModule::GetSongsByRows(const Rows& rows, SongList& out) {
  out.clear();
  for (int row : rows) {
    if (CSongInfoBase* song = GetSongByRow(row)) out.push_back(song);
  }
  return !out.empty();
}

void LocalMusicModule::RemoveSongs(const Rows& rows) {
  SongList songs;
  if (GetSongsByRows(rows, songs)) Remove(songs, false);
}

void LocalMusicModule::DeleteSongFiles(const Rows& rows) {
  SongList songs;
  if (GetSongsByRows(rows, songs)) Remove(songs, true);
}

// Files go first, while the songs still hold their paths. A failed deletion is logged and the song
// leaves the library all the same; a file that is already gone is no error for
// std::filesystem::remove.
void LocalMusicModule::Remove(const SongList& songs, bool from_disk) {
  if (from_disk) {
    for (CSongInfoBase* song : songs) {
      // A song the library does not own keeps its file.
      if (!songs_->FindBySong(song)) continue;
      std::error_code error;
      std::filesystem::remove(song->GetLocalRes()->GetPath(), error);
      if (error) Log("Remove", "cannot delete " + song->GetLocalRes()->GetPath());
    }
  }
  // Remembered to notice when the removal also changes the current list, in which case the views
  // are shown the new one.
  CSongListBase* current = songs_->current();
  store_->RemoveTracks(songs_->Remove(songs));
  notifier_.ListReload();
  if (songs_->current() != current) notifier_.ShowList(songs_->current());
}

CSongInfoBase* LocalMusicModule::GetSongByRow(int row) {
  const std::vector<CSongInfoBase*>& songs = songs_->current()->GetSongInfoVector();
  if (row < 0 || row >= static_cast<int>(songs.size())) return nullptr;
  return songs[row];
}

// The edit goes to the store before the file is tried, so it survives a file that cannot be
// written. The tags are written only if the file still has the size the library knows.
void LocalMusicModule::SaveSongInfo(CSongInfoBase* song) {
  LibrarySongs::Entry* entry = songs_->FindBySong(song);
  if (!entry) {
    JxLib::DiagnosticAssert("song", kWhere);
    return;
  }
  const std::string& path = song->GetLocalRes()->GetPath();
  entry->titled = !song->GetSongName().empty();
  store_->UpdateTags(entry->id, song->GetSongName(), song->GetArtist(), song->GetAlbum());
  struct stat info {};
  // A file that changed since it was read is no longer the song shown: it
  // keeps its bytes, and the next scan reads it again.
  const bool as_read =
      ::stat(path.c_str(), &info) == 0 && info.st_size == song->GetLocalRes()->GetFileSize();
  // The second stat runs only after a successful write and refills info with the new size and
  // time. The time is stored in nanoseconds, widened to 64 bits before the multiplication: 2 s and
  // 5 ns become 2000000005.
  if (as_read && TagWriter::Write(path, song->GetSongName(), song->GetArtist(), song->GetAlbum()) &&
      ::stat(path.c_str(), &info) == 0) {
    // The file changed under our hand; what we wrote needs no re-read.
    store_->UpdateFileFacts(entry->id, info.st_size,
                            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                                info.st_mtim.tv_nsec);
    // The size in memory has to follow too; otherwise the next save would take our own write for a
    // foreign change and leave the tags unwritten.
    song->GetLocalRes()->SetFileSize(info.st_size);
  } else {
    Log("SaveSongInfo", "cannot write the tags of " + path + "; the library keeps the edit");
  }
  // Counted before Regroup, to see whether a group came or went. Under grouping 1 the list is
  // announced regardless, as a song may move between two groups while their number stays the same.
  const size_t groups = songs_->root()->GetChildrenVector().size();
  songs_->Regroup(*entry);
  if (grouping_ == 1 || groups != songs_->root()->GetChildrenVector().size()) {
    notifier_.ListCreated(songs_->root());
  }
}

void LocalMusicModule::OpenSongFolder(int row) {
  CSongInfoBase* song = GetSongByRow(row);
  if (!song || !song->GetLocalRes()) return;
  os::Backend().OpenFolder(Dir::GetFilePath(song->GetLocalRes()->GetPath()));
}

void LocalMusicModule::OpenFolder(const std::string& path) { os::Backend().OpenFolder(path); }

// The result becomes the current list, so sorting and all calls that take rows work on the songs
// found.
void LocalMusicModule::SearchSongs(const std::string& text) {
  songs_->SetSearchResult(store_->Search(text));
  songs_->SetCurrent(songs_->search_result());
  notifier_.SearchResult(songs_->search_result(), text);
}

int LocalMusicModule::GetSongCount() { return songs_->size(); }

// The reference host has no player.
void LocalMusicModule::PlaySongs(int whole, const Rows& rows) {}

// The reference host has no copy tool.
void LocalMusicModule::OpenCopyTool(const std::string& source, const std::string& text,
                                    const SongList& songs, const std::string& panel, int* out) {
  if (out) *out = 0;
}

// Puts the loaded tree in place of the empty one and applies the grouping chosen in the meantime.
// An armed root check starts last, when its results have the real tree to merge into.
void LocalMusicModule::OnLibraryLoaded(std::unique_ptr<LibrarySongs> songs) {
  songs_ = std::move(songs);
  songs_->SetGrouping(grouping_);
  loaded_ = true;
  Log("OnLibraryLoaded", std::to_string(songs_->size()) + " songs");
  notifier_.ListCreated(songs_->root());
  // The song table fills its rows once, from the ready message. An empty
  // library has nothing to show (and showing a list would bring the local
  // page to the front).
  TellLoadedOnce();
  if (root_check_.TakeArmed()) StartRootCheck();
}

void LocalMusicModule::OnScanFolder(const std::string& folder) {
  if (work_state_ == kLocalScanning) notifier_.ScanPath(ShownText(folder));
}

// The whole batch belongs to the job at the front of root_check_. Songs new to the library count
// towards the run only if that job is an asked-for scan; the groups are committed once, after all
// merges.
void LocalMusicModule::OnTracksFound(std::vector<TrackRecord> tracks) {
  const bool checking = root_check_.Current() == RootCheck::Job::kRootCheck;
  for (TrackRecord& track : tracks) {
    const bool added = songs_->Merge(std::move(track));
    if (added && !checking) ++added_in_run_;
  }
  songs_->CommitGroups();
  // The check tells the views once, when it ends.
  if (checking) return;
  // A batch can still arrive after the pause; it is noted here and told by ResumeScan.
  if (work_state_ == kLocalScanPaused) {
    added_untold_ = true;
    return;
  }
  notifier_.ScanAdded(added_in_run_);
}

void LocalMusicModule::OnTrackStates(std::vector<std::int64_t> ids, TrackState state) {
  songs_->SetStates(ids, state);
}

void LocalMusicModule::OnScanFinished(const ScanSummary& summary) {
  // Exactly one entry is taken out for each finished scan. A root check leaves here, before the
  // countdown, because it was never counted in scans_pending_.
  if (root_check_.Finished() == RootCheck::Job::kRootCheck) {
    FinishRootCheck(summary);
    return;
  }
  // Summed over all scans of the run; a single stopped one marks the whole run as stopped.
  last_scan_.added += summary.added;
  last_scan_.updated += summary.updated;
  last_scan_.unchanged += summary.unchanged;
  last_scan_.skipped_files += summary.skipped_files;
  last_scan_.skipped_folders += summary.skipped_folders;
  last_scan_.links_ignored += summary.links_ignored;
  last_scan_.offline_roots += summary.offline_roots;
  last_scan_.stopped = last_scan_.stopped || summary.stopped;
  // With three scans queued, the first two finishes end here at 2 and 1; only the third sets the
  // state to idle and tells the views.
  if (--scans_pending_ > 0) return;
  work_state_ = kLocalIdle;
  WriteModuleLog(kLogFile, 1, "LocalMusicModule::OnScanFinished",
                 "added %d, updated %d, unchanged %d; skipped %d files, %d folders, %d links; "
                 "%d roots offline%s",
                 last_scan_.added, last_scan_.updated, last_scan_.unchanged,
                 last_scan_.skipped_files, last_scan_.skipped_folders, last_scan_.links_ignored,
                 last_scan_.offline_roots, last_scan_.stopped ? "; stopped" : "");
  notifier_.ListCreated(songs_->root());
  notifier_.ShowList(songs_->current());
  notifier_.ScanFinish(added_in_run_);
}

// The path is empty when a step looked at no file name, for instance when its songs were already
// complete; then only the count goes out.
void LocalMusicModule::OnRecognizeProgress(const std::string& path, int count) {
  if (!path.empty()) notifier_.RecognizeSong(ShownText(path));
  notifier_.RecognizeCount(count);
}

void LocalMusicModule::OnRecognizeFinished(int reason, int count) {
  work_state_ = kLocalIdle;
  // The artist groups may have changed; the views refill on the finish.
  notifier_.ListCreated(songs_->root());
  notifier_.RecognizeFinish(reason, count);
}

void LocalMusicModule::AnnounceRoot() {
  notifier_.ListCreated(songs_->root());
  notifier_.ShowList(songs_->current());
}

}  // namespace modules
