// The library in memory, as the views see it: one song record per track,
// found by path, id or record in constant time, shown under the root list
// "本地曲库" whose children are the groups of the current arrangement (by
// folder or by artist; both are kept up to date), plus the search result
// and the current list. It may be built on the scanner's thread from the
// stored tracks and is then handed to the UI thread, which alone uses it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "datadef/PlaySongInfo.h"
#include "datadef/SongListBase.h"
#include "library/TrackRecord.h"

namespace modules {

class LibrarySongs {
 public:
  struct Entry {
    std::unique_ptr<CPlaySongInfo> song;
    std::int64_t id = 0;
    TrackState state = TrackState::kPresent;
    // Whether the song's name came from a tag (or an edit) rather than its
    // file name.
    bool titled = false;
    std::string artist_key;
  };

  LibrarySongs();
  LibrarySongs(const LibrarySongs&) = delete;
  LibrarySongs& operator=(const LibrarySongs&) = delete;
  ~LibrarySongs();

  static std::unique_ptr<LibrarySongs> FromTracks(std::vector<TrackRecord> tracks);

  CSongListBase* root() { return root_.get(); }
  CSongListBase* search_result() { return search_result_.get(); }
  CSongListBase* current() { return current_; }
  void SetCurrent(CSongListBase* list) { current_ = list; }
  int size() const { return static_cast<int>(entries_.size()); }

  // 0 by folder, 1 by artist; the current list becomes the root.
  void SetGrouping(int grouping);
  int grouping() const { return grouping_; }
  bool Owns(const CSongListBase* list) const;
  bool IsGroup(const CSongListBase* list) const;

  // Adds the track as a new song, or updates the song of its path; true
  // when the song is new. CommitGroups brings the root's children up to
  // date after a run of merges.
  bool Merge(TrackRecord track);
  void CommitGroups();

  Entry* FindById(std::int64_t id);
  Entry* FindBySong(const CSongInfoBase* song);
  const std::vector<std::unique_ptr<Entry>>& entries() const { return entries_; }

  // A group has content while one of its songs can be reached.
  void SetStates(const std::vector<std::int64_t>& ids, TrackState state);

  // Moves the song into the artist group of its artist, after an edit.
  void Regroup(Entry& entry);
  // Takes the songs out of every list; the ids of those that were known.
  std::vector<std::int64_t> Remove(const std::vector<CSongInfoBase*>& songs);
  // Fills the search result with the songs of `ids`.
  void SetSearchResult(const std::vector<std::int64_t>& ids);

 private:
  using Groups = std::unordered_map<std::string, std::unique_ptr<CSongListBase>>;

  CSongListBase& GroupOf(Groups& groups, const std::string& key, int kind);
  // Moves the track's texts into the song.
  void Fill(CPlaySongInfo& song, TrackRecord& track);
  void DropEmptyGroups(Groups& groups);
  // The folder and artist groups that hold the entry's song.
  std::vector<CSongListBase*> GroupsOf(const Entry& entry);
  void RefreshContent(CSongListBase& group);

  std::unique_ptr<CSongListBase> root_;
  std::unique_ptr<CSongListBase> search_result_;
  CSongListBase* current_ = nullptr;
  std::vector<std::unique_ptr<Entry>> entries_;
  // Keyed by the path held in the song's local resource.
  std::unordered_map<std::string_view, Entry*> by_path_;
  std::unordered_map<std::int64_t, Entry*> by_id_;
  std::unordered_map<const CSongInfoBase*, Entry*> by_song_;
  Groups folders_;
  Groups artists_;
  // The groups alive now, so that a stale list pointer is told apart
  // without reading it.
  std::unordered_set<const CSongListBase*> live_groups_;
  int grouping_ = 0;
  bool groups_changed_ = false;
  // Most songs share a sample rate; its text is made once.
  int last_rate_hz_ = -1;
  std::string last_rate_text_;
};

}  // namespace modules
