/*
 * Holds the track records as song objects that several lists share by raw pointer, while entries_
 * owns the songs and three maps find them. Merge takes a record in: Fill moves its texts into the
 * song, and GroupOf finds or makes the folder and artist lists, raising groups_changed_ when it
 * makes one. CommitGroups rebuilds the root's children when that flag is up, so it has to follow a
 * run of merges. DropEmptyGroups destroys lists, which is why Regroup and Remove call CommitGroups
 * after it. No lock is taken here, so one thread at a time may use an object.
 */
#include "library/LibrarySongs.h"

#include <algorithm>
#include <cstdio>

#include "jxlib/CodePage.h"
#include "jxlib/Path.h"

namespace modules {

namespace {

constexpr const char* kRootName = "本地曲库";
constexpr const char* kSearchName = "搜索结果";
constexpr const char* kUnknownArtist = "未知歌手";

// %g drops trailing zeros, so 44100 becomes "44.1kHz" and 48000 becomes "48kHz". A rate of zero or
// less gives an empty text.
std::string SampleRateText(int hz) {
  if (hz <= 0) return "";
  char text[32];
  std::snprintf(text, sizeof(text), "%gkHz", hz / 1000.0);
  return text;
}

std::string BitRateText(int kbps) { return kbps > 0 ? std::to_string(kbps) + "kbps" : ""; }

// Songs without an artist share the group of the placeholder name, so no artist group has an empty
// key.
std::string ArtistKey(const CSongInfoBase& song) {
  return song.GetArtist().empty() ? kUnknownArtist : song.GetArtist();
}

// Takes out pointers only. The songs live on in entries_ until Remove drops them there.
template <typename Set>
void EraseSongs(std::vector<CSongInfoBase*>& songs, const Set& gone) {
  std::erase_if(songs, [&gone](CSongInfoBase* song) { return gone.count(song) > 0; });
}

}  // namespace

LibrarySongs::LibrarySongs()
    : root_(std::make_unique<CSongListBase>(kRootName)),
      search_result_(std::make_unique<CSongListBase>(kSearchName)),
      current_(root_.get()) {
  search_result_->SetListKind(kListKindOther);
}

LibrarySongs::~LibrarySongs() = default;

std::unique_ptr<LibrarySongs> LibrarySongs::FromTracks(std::vector<TrackRecord> tracks) {
  auto songs = std::make_unique<LibrarySongs>();
  songs->entries_.reserve(tracks.size());
  songs->by_path_.reserve(tracks.size());
  songs->by_id_.reserve(tracks.size());
  songs->by_song_.reserve(tracks.size());
  songs->root_->GetSongInfoVector().reserve(tracks.size());
  for (TrackRecord& track : tracks) songs->Merge(std::move(track));
  songs->CommitGroups();
  // Merge only turns a group's content flag on. This pass looks at the songs themselves, so a
  // group with no present song ends up without content.
  for (Groups* groups : {&songs->folders_, &songs->artists_}) {
    for (auto& [key, group] : *groups) songs->RefreshContent(*group);
  }
  return songs;
}

void LibrarySongs::SetGrouping(int grouping) {
  grouping_ = grouping;
  // The groups themselves did not change, so the flag is raised by hand; without it CommitGroups
  // would return early and keep the old arrangement.
  groups_changed_ = true;
  CommitGroups();
  current_ = root_.get();
}

bool LibrarySongs::Owns(const CSongListBase* list) const {
  return list && (list == root_.get() || list == search_result_.get() || IsGroup(list));
}

bool LibrarySongs::IsGroup(const CSongListBase* list) const {
  return live_groups_.count(list) > 0;
}

bool LibrarySongs::Merge(TrackRecord track) {
  auto known = by_path_.find(track.path);
  if (known != by_path_.end()) {
    Entry& entry = *known->second;
    // The map's key is a view into the path held by the song. It has to go before Fill replaces
    // that path, and is added again from the new one below.
    by_path_.erase(known);
    by_id_.erase(entry.id);
    entry.id = track.id;
    entry.state = track.state;
    entry.titled = !track.title.empty();
    Fill(*entry.song, track);
    by_id_[entry.id] = &entry;
    by_path_.emplace(entry.song->GetLocalRes()->GetPath(), &entry);
    Regroup(entry);
    // One present song is enough to turn the flag on. Turning it off would need a look at the
    // whole group, which RefreshContent does.
    if (entry.state == TrackState::kPresent) {
      for (CSongListBase* group : GroupsOf(entry)) group->SetHasContent(true);
    }
    return false;
  }
  auto entry = std::make_unique<Entry>();
  entry->song = std::make_unique<CPlaySongInfo>();
  entry->id = track.id;
  entry->state = track.state;
  entry->titled = !track.title.empty();
  entry->song->SetAddedTime(track.added);
  // Taken before Fill, which moves the path out of the record.
  const std::string folder = Dir::GetFilePath(track.path);
  Fill(*entry->song, track);
  entry->artist_key = ArtistKey(*entry->song);
  CSongInfoBase* song = entry->song.get();
  root_->GetSongInfoVector().push_back(song);
  for (CSongListBase* group : {&GroupOf(folders_, folder, kListKindDirectory),
                               &GroupOf(artists_, entry->artist_key, kListKindArtist)}) {
    group->GetSongInfoVector().push_back(song);
    if (entry->state == TrackState::kPresent) group->SetHasContent(true);
  }
  by_path_.emplace(song->GetLocalRes()->GetPath(), entry.get());
  by_id_[entry->id] = entry.get();
  by_song_.emplace(song, entry.get());
  entries_.push_back(std::move(entry));
  return true;
}

// The root's children are raw pointers, so after a group was destroyed this must run before anyone
// walks them. Groups are ordered by the bytes of their key, which for folders is the full path and
// not the shown name.
void LibrarySongs::CommitGroups() {
  if (!groups_changed_) return;
  groups_changed_ = false;
  root_->SetListKind(grouping_ == 1 ? kListKindArtist : kListKindDirectory);
  const Groups& groups = grouping_ == 1 ? artists_ : folders_;
  std::vector<std::pair<std::string_view, CSongListBase*>> sorted;
  sorted.reserve(groups.size());
  for (const auto& [key, group] : groups) sorted.emplace_back(key, group.get());
  std::sort(sorted.begin(), sorted.end());
  std::vector<CSongListBase*>& children = root_->GetChildrenVector();
  children.clear();
  for (const auto& [key, group] : sorted) children.push_back(group);
}

LibrarySongs::Entry* LibrarySongs::FindById(std::int64_t id) {
  auto found = by_id_.find(id);
  return found == by_id_.end() ? nullptr : found->second;
}

LibrarySongs::Entry* LibrarySongs::FindBySong(const CSongInfoBase* song) {
  auto found = by_song_.find(song);
  return found == by_song_.end() ? nullptr : found->second;
}

void LibrarySongs::SetStates(const std::vector<std::int64_t>& ids, TrackState state) {
  std::vector<CSongListBase*> touched;
  for (std::int64_t id : ids) {
    Entry* entry = FindById(id);
    if (!entry) continue;
    entry->state = state;
    for (CSongListBase* group : GroupsOf(*entry)) touched.push_back(group);
  }
  // Many songs share a group: 300 ids from one folder by one artist leave 600 pointers here but
  // only two groups to refresh.
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  for (CSongListBase* group : touched) RefreshContent(*group);
}

void LibrarySongs::Regroup(Entry& entry) {
  const std::string key = ArtistKey(*entry.song);
  if (key == entry.artist_key) return;
  auto old_group = artists_.find(entry.artist_key);
  if (old_group != artists_.end()) {
    std::erase(old_group->second->GetSongInfoVector(), entry.song.get());
  }
  entry.artist_key = key;
  // The song joins its new group before empty groups are dropped, since GroupOf may just have made
  // that group with nothing in it.
  GroupOf(artists_, key, kListKindArtist).GetSongInfoVector().push_back(entry.song.get());
  DropEmptyGroups(artists_);
  CommitGroups();
}

// `songs` is read to its end before any list changes, so it may be the vector of one of these
// lists. Unknown and repeated songs are skipped, and the ids keep the order asked for.
std::vector<std::int64_t> LibrarySongs::Remove(const std::vector<CSongInfoBase*>& songs) {
  std::unordered_set<const CSongInfoBase*> gone;
  std::vector<std::int64_t> ids;
  for (CSongInfoBase* song : songs) {
    Entry* entry = FindBySong(song);
    if (!entry || !gone.insert(song).second) continue;
    ids.push_back(entry->id);
  }
  if (ids.empty()) return ids;
  EraseSongs(root_->GetSongInfoVector(), gone);
  EraseSongs(search_result_->GetSongInfoVector(), gone);
  for (Groups* groups : {&folders_, &artists_}) {
    for (auto& [key, group] : *groups) EraseSongs(group->GetSongInfoVector(), gone);
    DropEmptyGroups(*groups);
  }
  // The keys are looked up through the song's own path and id, so the maps are cleared while the
  // songs still exist.
  for (const CSongInfoBase* song : gone) {
    Entry* entry = by_song_[song];
    by_path_.erase(std::string_view(entry->song->GetLocalRes()->GetPath()));
    by_id_.erase(entry->id);
    by_song_.erase(song);
  }
  // Destroys the songs. From here on the pointers the caller passed in are dangling.
  std::erase_if(entries_, [&gone](const auto& entry) { return gone.count(entry->song.get()); });
  CommitGroups();
  return ids;
}

// Keeps the order of `ids` and skips those that have no song in memory.
void LibrarySongs::SetSearchResult(const std::vector<std::int64_t>& ids) {
  std::vector<CSongInfoBase*>& found = search_result_->GetSongInfoVector();
  found.clear();
  for (std::int64_t id : ids) {
    if (Entry* entry = FindById(id)) found.push_back(entry->song.get());
  }
}

CSongListBase& LibrarySongs::GroupOf(Groups& groups, const std::string& key, int kind) {
  // Makes an empty slot when the key is new; the slot is filled below, so no null group stays in
  // the map.
  std::unique_ptr<CSongListBase>& group = groups[key];
  if (group) return *group;
  // A folder group shows its folder's name decoded; the path it opens and
  // rescans keeps the folder's own bytes.
  group = std::make_unique<CSongListBase>(
      kind == kListKindArtist ? key : ShownText(Dir::GetShortFileName(key)));
  group->SetParent(root_.get());
  group->SetListKind(kind);
  if (kind == kListKindDirectory) group->SetFolderPath(key);
  live_groups_.insert(group.get());
  groups_changed_ = true;
  return *group;
}

void LibrarySongs::Fill(CPlaySongInfo& song, TrackRecord& track) {
  // The shown name is worked out first, while the record still has its path and artist.
  song.SetSongName(ShownName(track));
  song.SetArtist(std::move(track.artist));
  song.SetAlbum(std::move(track.album));
  if (track.sample_rate_hz != last_rate_hz_) {
    last_rate_hz_ = track.sample_rate_hz;
    last_rate_text_ = SampleRateText(track.sample_rate_hz);
  }
  CLocalResource local;
  local.SetPath(std::move(track.path));
  local.SetFileSize(track.size);
  local.SetFormat(track.format);
  local.SetSampleRate(last_rate_text_);
  local.SetBps(BitRateText(track.bit_rate_kbps));
  local.SetLength(track.length_ms);
  song.SetLocalRes(&local);
}

std::vector<CSongListBase*> LibrarySongs::GroupsOf(const Entry& entry) {
  std::vector<CSongListBase*> groups;
  // Looks groups up without making them. The artist comes from artist_key, the group the song is
  // filed under, which can differ from the song's artist until Regroup runs.
  auto folder = folders_.find(Dir::GetFilePath(entry.song->GetLocalRes()->GetPath()));
  if (folder != folders_.end()) groups.push_back(folder->second.get());
  auto artist = artists_.find(entry.artist_key);
  if (artist != artists_.end()) groups.push_back(artist->second.get());
  return groups;
}

void LibrarySongs::RefreshContent(CSongListBase& group) {
  const std::vector<CSongInfoBase*>& songs = group.GetSongInfoVector();
  group.SetHasContent(std::any_of(songs.begin(), songs.end(), [this](const CSongInfoBase* song) {
    const Entry* entry = FindBySong(song);
    return entry && entry->state == TrackState::kPresent;
  }));
}

void LibrarySongs::DropEmptyGroups(Groups& groups) {
  for (auto it = groups.begin(); it != groups.end();) {
    if (!it->second->GetSongInfoVector().empty()) {
      ++it;
      continue;
    }
    // The current list and live_groups_ must let go of the group before the erase below destroys
    // it.
    if (current_ == it->second.get()) current_ = root_.get();
    live_groups_.erase(it->second.get());
    it = groups.erase(it);
    groups_changed_ = true;
  }
}

}  // namespace modules
