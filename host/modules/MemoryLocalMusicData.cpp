/*
 * Keeps a music library in memory and presents it as lists for the views. songs_ owns the records,
 * while the root, the search result and the groups hold plain pointers into it. Changes follow one
 * path: songs_ is altered, RebuildGroups derives the lists again, and AnnounceRoot tells the
 * observer; RemoveSongs instead trims the existing lists in place. Row numbers refer to the list
 * in cur_, so sorting it or choosing another list changes what a row means. Group pointers last
 * only until the next RebuildGroups.
 */
#include "MemoryLocalMusicData.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "ILocalMusicDataObserver.h"
#include "JxLib/Diagnostics.h"
#include "datadef/PlaySongInfo.h"
#include "datadef/SongListBase.h"
#include "host/ConfigManager.h"
#include "jxlib/Path.h"
#include "jxlib/StringUtil.h"
#include "os/OsServices.h"
#include "os/Time.h"

namespace modules {

namespace {

namespace fs = std::filesystem;

constexpr const char* kRootName = "本地曲库";
constexpr const char* kSearchName = "搜索结果";
// Doubles as the group key for songs without an artist, so an artist of exactly this name lands in
// the same group.
constexpr const char* kUnknownArtist = "未知歌手";
constexpr const char* kWhere = "modules::MemoryLocalMusicData";


// The format code of a music file, or 0 for any other file.
int MusicFormat(const fs::path& path) {
  // Keys are lower case because the extension is lowered before the lookup: "A.MP3" finds ".mp3".
  // The .aac and .m4a entries share one code.
  static const std::map<std::string, int> kFormats = {
      {".mp3", kFormatMp3}, {".flac", kFormatFlac}, {".ape", kFormatApe},
      {".wav", kFormatWave}, {".wma", kFormatWma},  {".ogg", kFormatOgg},
      {".m4a", kFormatM4a}, {".aac", kFormatM4a},
  };
  auto it = kFormats.find(Str2Lower(path.extension().string()));
  return it == kFormats.end() ? 0 : it->second;
}

// A folder without its trailing separator, so that it names the same
// folder as the parent of the files inside it.
fs::path FolderPath(const std::string& folder) {
  fs::path path = fs::path(Dir::ToNative(folder)).lexically_normal();
  // Normalising keeps a trailing separator, so "/music/" has an empty file name and its parent
  // "/music" is taken. A bare root such as "/" is left alone.
  if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) {
    path = path.parent_path();
  }
  return path;
}

// The caller lowers the search text once; only the fields are lowered here. A hit in song name,
// artist or album is enough.
bool MatchesText(const CSongInfoBase& song, const std::string& lower_text) {
  for (const std::string* field : {&song.GetSongName(), &song.GetArtist(), &song.GetAlbum()}) {
    if (ContainsText(Str2Lower(*field), lower_text)) return true;
  }
  return false;
}

// A strict ascending order, as the sort requires. A song without a local resource counts as size 0
// and so comes first by size.
bool SortsBefore(const CSongInfoBase& a, const CSongInfoBase& b, int key) {
  auto size = [](const CSongInfoBase& s) {
    return s.GetLocalRes() ? s.GetLocalRes()->GetFileSize() : 0;
  };
  switch (key) {
    case 0: return a.GetSongName() < b.GetSongName();
    case 1: return a.GetArtist() < b.GetArtist();
    case 2: return a.GetAlbum() < b.GetAlbum();
    case 100: return size(a) < size(b);
    // Key 4 from SortCurList ends up here and sorts by the time of adding.
    default: return a.GetAddedTime() < b.GetAddedTime();
  }
}

}  // namespace

MemoryLocalMusicData::MemoryLocalMusicData(std::string all_disks_folder)
    : root_(std::make_unique<CSongListBase>(kRootName)),
      search_result_(std::make_unique<CSongListBase>(kSearchName)),
      all_disks_folder_(std::move(all_disks_folder)) {
  // From here on cur_ points at a list, never null, so the row and sort methods use it without a
  // check.
  cur_ = root_.get();
}

MemoryLocalMusicData::~MemoryLocalMusicData() = default;

int MemoryLocalMusicData::GetWorkState() { return work_state_; }

void MemoryLocalMusicData::AddFiles(const std::vector<std::string>& paths) {
  int added = 0;
  for (const std::string& path : paths) {
    // AddFile recognises a known song by the exact text of its path, so the path is brought to
    // native form first.
    if (AddFile(Dir::ToNative(path))) ++added;
  }
  // When every path was refused the lists stay untouched, and the view keeps its current list and
  // order.
  if (added == 0) return;
  RebuildGroups();
  AnnounceRoot();
}

void MemoryLocalMusicData::SetScanFolder(const std::string& folder) { scan_folder_ = folder; }

// Runs the whole scan before returning. Observers get ScanStart, then the folder reports, then
// ScanFinish and the new root, even when no folder applies and the count is 0.
void MemoryLocalMusicData::StartScan() {
  int type = 0;
  AfxGetConfigManager()->GetConfigInt("localmusiclib", "scantype", type, 0);
  // Must be read before RebuildGroups, since type 2 depends on the current list and the rebuild
  // sets that back to the root.
  const std::string folder = FolderForScan(type);
  work_state_ = kLocalScanning;
  local_music_events::ScanStart();
  const int added = folder.empty() ? 0 : ScanFolder(folder);
  RebuildGroups();
  // Set before ScanFinish goes out, so an observer that asks for the work state in its handler
  // already sees idle.
  work_state_ = kLocalIdle;
  local_music_events::ScanFinish(added);
  AnnounceRoot();
}

// Scans run to their end inside StartScan, so there is never one to pause,
// resume or stop.
void MemoryLocalMusicData::PauseScan() {}
void MemoryLocalMusicData::ResumeScan() {}
void MemoryLocalMusicData::StopScan() {}

// Without a recognition service a recognition ends at once with nothing
// recognised, so the views leave their busy state.
void MemoryLocalMusicData::RecognizeList(CSongListBase* list) {
  local_music_events::RecognizeStart();
  local_music_events::RecognizeFinish(0, 0);
}

void MemoryLocalMusicData::RecognizeSongs(const Rows& rows) { RecognizeList(cur_); }

void MemoryLocalMusicData::PauseRecognize() {}
void MemoryLocalMusicData::ResumeRecognize() {}
void MemoryLocalMusicData::StopRecognize() {}

// Grouping 0 is by folder and 1 by artist. Another value is reported and leaves the present
// grouping in place; a valid one rebuilds the groups and returns the view to the root.
void MemoryLocalMusicData::SetArrangeType(int grouping, int flag) {
  if (grouping != 0 && grouping != 1) {
    JxLib::DiagnosticAssert("grouping", kWhere);
    return;
  }
  grouping_ = grouping;
  RebuildGroups();
  AnnounceRoot();
}

bool MemoryLocalMusicData::GetRootList(CSongListBase*& out) {
  out = root_.get();
  return true;
}

void MemoryLocalMusicData::SetCurList(CSongListBase* list) {
  // Owns compares addresses without reading through the pointer, so null or a foreign list is
  // refused before it can become current.
  if (!Owns(list)) {
    JxLib::DiagnosticAssert("list", kWhere);
    return;
  }
  cur_ = list;
  local_music_events::ShowLocalList(cur_);
}

bool MemoryLocalMusicData::GetCurList(CSongListBase*& out) {
  out = cur_;
  return true;
}

void MemoryLocalMusicData::SortCurList(int key) {
  // These are the keys SortsBefore tells apart, with 4 for its default case. Without this check an
  // unknown key would silently sort by time of adding.
  if (key != 0 && key != 1 && key != 2 && key != 100 && key != 4) return;
  std::vector<CSongInfoBase*>& songs = cur_->GetSongInfoVector();
  // Reorders the list itself, so later row numbers follow the new order. Ties keep their previous
  // order: sorting by album and then by artist leaves each artist's songs in album order. The next
  // RebuildGroups restores library order.
  std::stable_sort(songs.begin(), songs.end(),
                   [key](const CSongInfoBase* a, const CSongInfoBase* b) {
                     return SortsBefore(*a, *b, key);
                   });
  local_music_events::ShowLocalList(cur_);
}

// Gives the position among the root's children, or -1. Names need not be unique, since RenameGroup
// accepts a name already in use; the first match wins.
int MemoryLocalMusicData::FindGroup(const std::string& name) {
  const std::vector<CSongListBase*>& groups = root_->GetChildrenVector();
  for (size_t i = 0; i < groups.size(); ++i) {
    if (groups[i]->GetName() == name) return static_cast<int>(i);
  }
  return -1;
}

void MemoryLocalMusicData::RemoveGroup(CSongListBase* group, bool from_disk) {
  if (!Owns(group) || group == root_.get() || group == search_result_.get()) {
    JxLib::DiagnosticAssert("group", kWhere);
    return;
  }
  // Sent first, while the group and its songs still exist; RebuildGroups below destroys the group
  // object.
  local_music_events::LocalListRemoved(group);
  // A copy, because Remove empties the group's own vector.
  const SongList songs = group->GetSongInfoVector();
  if (from_disk && !songs.empty()) {
    std::fprintf(stderr, "jxhost: removed group %s from the library; its files were kept\n",
                 group->GetName().c_str());
  }
  Remove(songs);
  // Groups are made only from songs that remain, so this is what makes the emptied group vanish.
  RebuildGroups();
  AnnounceRoot();
}

void MemoryLocalMusicData::RenameGroup(CSongListBase* group, const std::string& name) {
  if (!Owns(group) || group == root_.get() || group == search_result_.get() || name.empty()) {
    JxLib::DiagnosticAssert("group", kWhere);
    return;
  }
  const CSongInfoBase* first =
      group->GetSongInfoVector().empty() ? nullptr : group->GetSongInfoVector().front();
  // The name is stored under the group's key, not on the object alone, so it survives
  // RebuildGroups. The first song can supply the key because grouping put songs with equal keys
  // together. An empty group has no song to ask, and its new name lasts only as long as the
  // object.
  if (first) renamed_[GroupKey(*first)] = name;
  group->SetName(name);
  group->SetShowName(name);
  local_music_events::LocalListCreated(root_.get());
}

// Rows outside the current list are skipped, not treated as an error: with 3 songs, rows 1 and 7
// yield one song. False means that no row matched.
bool MemoryLocalMusicData::GetSongsByRows(const Rows& rows, SongList& out) {
  out.clear();
  for (int row : rows) {
    if (CSongInfoBase* song = GetSongByRow(row)) out.push_back(song);
  }
  return !out.empty();
}

void MemoryLocalMusicData::RemoveSongs(const Rows& rows) {
  SongList songs;
  if (!GetSongsByRows(rows, songs)) return;
  // No rebuild follows, so the current list stays current and the view remains where it was. A
  // group that loses its last song stays in the root, empty, until the next RebuildGroups.
  Remove(songs);
  local_music_events::LocalListCreated(root_.get());
  local_music_events::ShowLocalList(cur_);
}

void MemoryLocalMusicData::DeleteSongFiles(const Rows& rows) {
  SongList songs;
  if (!GetSongsByRows(rows, songs)) return;
  std::fprintf(stderr, "jxhost: removed %zu song(s) from the library; their files were kept\n",
               songs.size());
  // Takes the rows, not the songs found above. The current list has not changed in between, so
  // they resolve to the same songs.
  RemoveSongs(rows);
}

CSongInfoBase* MemoryLocalMusicData::GetSongByRow(int row) {
  const std::vector<CSongInfoBase*>& songs = cur_->GetSongInfoVector();
  // Rows count from 0, so a list of 3 songs accepts 0 to 2. Callers rely on null for the rest.
  if (row < 0 || row >= static_cast<int>(songs.size())) return nullptr;
  return songs[row];
}

// Edits are made on the library's own records, so there is nothing to store.
void MemoryLocalMusicData::SaveSongInfo(CSongInfoBase* song) {}

void MemoryLocalMusicData::OpenSongFolder(int row) {
  CSongInfoBase* song = GetSongByRow(row);
  if (!song || !song->GetLocalRes()) return;
  os::Backend().OpenFolder(Dir::GetFilePath(song->GetLocalRes()->GetPath()));
}

void MemoryLocalMusicData::OpenFolder(const std::string& path) { os::Backend().OpenFolder(path); }

// Fills the search list in library order and hands it to the observer. The current list does not
// change here; rows refer to the results only after SetCurList chooses them. A later RebuildGroups
// empties the list.
void MemoryLocalMusicData::SearchSongs(const std::string& text) {
  std::vector<CSongInfoBase*>& found = search_result_->GetSongInfoVector();
  found.clear();
  const std::string lower_text = Str2Lower(text);
  for (const auto& song : songs_) {
    if (MatchesText(*song, lower_text)) found.push_back(song.get());
  }
  local_music_events::LocalSearchResult(search_result_.get(), text);
}

int MemoryLocalMusicData::GetSongCount() { return static_cast<int>(songs_.size()); }

// The reference host has no player.
void MemoryLocalMusicData::PlaySongs(int whole, const Rows& rows) {}

// The reference host has no copy tool.
void MemoryLocalMusicData::OpenCopyTool(const std::string& source, const std::string& text,
                                        const SongList& songs, const std::string& panel,
                                        int* out) {
  if (out) *out = 0;
}

int MemoryLocalMusicData::ScanFolder(const std::string& folder) {
  // Trimmed so that the start folder and the parent path of its files give the same map key. With
  // "/music/" the folder would otherwise appear twice, once empty and once with its files.
  const fs::path start = FolderPath(folder);
  std::error_code error;
  if (!fs::is_directory(start, error)) {
    JxLib::DiagnosticAssert("folder", kWhere);
    return 0;
  }
  // Folders in name order, each with its music files in name order.
  std::map<std::string, std::vector<std::string>> files_by_folder;
  // The bare lookup creates an empty entry, so that the folder is reported through ScanPath even
  // if it holds no music. Sub-folders get the same below.
  files_by_folder[start.string()];
  fs::recursive_directory_iterator it(start, fs::directory_options::skip_permission_denied,
                                      error);
  // An error while stepping ends the walk, but the files gathered so far are still added. Each
  // entry has its own error code, so one unreadable entry does not stop the loop.
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    std::error_code entry_error;
    if (it->is_directory(entry_error)) {
      files_by_folder[it->path().string()];
    } else if (it->is_regular_file(entry_error) && MusicFormat(it->path()) != 0) {
      files_by_folder[it->path().parent_path().string()].push_back(it->path().string());
    }
  }
  int added = 0;
  for (auto& [path, files] : files_by_folder) {
    local_music_events::ScanPath(path);
    std::sort(files.begin(), files.end());
    const int before = added;
    for (const std::string& file : files) {
      if (AddFile(file)) ++added;
    }
    // Reports the running total, not the folder's share: folders that add 3, 0 and 2 songs produce
    // reports of 3 and 5.
    if (added > before) local_music_events::ScanAdded(added);
  }
  return added;
}

// Only appends to songs_. The caller must run RebuildGroups afterwards, or the song stays out of
// the root and the groups.
bool MemoryLocalMusicData::AddFile(const std::string& path) {
  const fs::path file(path);
  const int format = MusicFormat(file);
  std::error_code error;
  if (format == 0 || !fs::is_regular_file(file, error)) return false;
  const bool known = std::any_of(songs_.begin(), songs_.end(), [&path](const auto& song) {
    // Every record in songs_ was made below with a local resource, so there is no null check. The
    // search is linear and runs for each file offered.
    return song->GetLocalRes()->GetPath() == path;
  });
  if (known) return false;
  const auto size = fs::file_size(file, error);
  auto song = std::make_unique<CPlaySongInfo>();
  // The title is the file name without its last extension: "one.two.mp3" becomes "one.two". No
  // tags are read, and artist and album are not set here.
  song->SetSongName(file.stem().string());
  song->SetAddedTime(os::NowSeconds());
  CLocalResource local;
  local.SetPath(path);
  // A size that cannot be read is stored as 0 and the song is still added.
  local.SetFileSize(error ? 0 : static_cast<std::int64_t>(size));
  local.SetFormat(format);
  song->SetLocalRes(&local);
  songs_.push_back(std::move(song));
  return true;
}

// An empty result makes StartScan skip the walk and finish with 0 added.
std::string MemoryLocalMusicData::FolderForScan(int type) const {
  switch (type) {
    case 0:
      return scan_folder_;
    case 1:
    case 3:
      return all_disks_folder_;
    case 2:
      // Only a folder group with a path can name the folder. For the root, search results or
      // artist groups the scan folder is used instead.
      if (cur_->GetListKind() == kListKindDirectory && !cur_->GetFolderPath().empty()) {
        return cur_->GetFolderPath();
      }
      return scan_folder_;
    case 4:
      return "";
    default:
      JxLib::DiagnosticAssert("scantype", kWhere);
      return "";
  }
}

void MemoryLocalMusicData::RebuildGroups() {
  // The lists drop their pointers before groups_ frees the groups, so the root never refers to a
  // destroyed child.
  root_->GetChildrenVector().clear();
  root_->GetSongInfoVector().clear();
  search_result_->GetSongInfoVector().clear();
  groups_.clear();
  std::map<std::string, CSongListBase*> by_key;
  std::vector<std::pair<std::string, CSongInfoBase*>> keyed;
  for (const auto& song : songs_) keyed.emplace_back(GroupKey(*song), song.get());
  // Compares keys only, and stably, so groups come out in key order with their songs in library
  // order. Songs from /m/b, /m/a and /m/b give group /m/a with one song, then /m/b with the first
  // and third.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [key, song] : keyed) {
    // A reference into the map: a new key starts as null, and the assignment below fills the slot
    // for later songs with that key.
    CSongListBase*& group = by_key[key];
    if (!group) {
      auto it = renamed_.find(key);
      // A name from RenameGroup wins; otherwise a folder group shows the short form of its path
      // and an artist group the key itself.
      const std::string name = it != renamed_.end() ? it->second
                               : grouping_ == 0    ? Dir::GetShortFileName(key)
                                                   : key;
      groups_.push_back(std::make_unique<CSongListBase>(name));
      group = groups_.back().get();
      group->SetParent(root_.get());
      group->SetListKind(grouping_ == 0 ? kListKindDirectory : kListKindArtist);
      if (grouping_ == 0) group->SetFolderPath(key);
      root_->GetChildrenVector().push_back(group);
    }
    group->GetSongInfoVector().push_back(song);
  }
  for (const auto& song : songs_) root_->GetSongInfoVector().push_back(song.get());
  // Needed because the old current list may be one of the groups freed above.
  cur_ = root_.get();
}

// The key must depend on the song and grouping_ alone, since renamed_ finds a group again by it
// after each rebuild.
std::string MemoryLocalMusicData::GroupKey(const CSongInfoBase& song) const {
  if (grouping_ == 1) return song.GetArtist().empty() ? kUnknownArtist : song.GetArtist();
  return Dir::GetFilePath(song.GetLocalRes()->GetPath());
}

bool MemoryLocalMusicData::Owns(const CSongListBase* list) const {
  if (!list) return false;
  if (list == root_.get() || list == search_result_.get()) return true;
  return std::any_of(groups_.begin(), groups_.end(),
                     [list](const auto& group) { return group.get() == list; });
}

void MemoryLocalMusicData::Remove(const SongList& songs) {
  // A set makes repeated songs harmless and keeps each lookup short.
  const std::set<const CSongInfoBase*> gone(songs.begin(), songs.end());
  auto drop = [&gone](std::vector<CSongInfoBase*>& list) {
    std::erase_if(list, [&gone](const CSongInfoBase* song) { return gone.count(song) > 0; });
  };
  // The lists let go of the pointers first; erasing from songs_ then destroys the records. The
  // caller's own pointers to these songs are dangling afterwards.
  drop(root_->GetSongInfoVector());
  drop(search_result_->GetSongInfoVector());
  for (const auto& group : groups_) drop(group->GetSongInfoVector());
  std::erase_if(songs_, [&gone](const auto& song) { return gone.count(song.get()) > 0; });
}

// Shows the root, which matches the current list only after RebuildGroups; callers run that first.
void MemoryLocalMusicData::AnnounceRoot() {
  local_music_events::LocalListCreated(root_.get());
  local_music_events::ShowLocalList(root_.get());
}

}  // namespace modules
