/*
 * Holds the groups in memory as a map from group name to ordered lists, with a JSON copy in the
 * settings. The constructor fills the map from that copy or with defaults; queries are then
 * answered from memory, while AddSongsToList and SelectList change the map and call Save, which
 * writes all of it again. Songs are copied out of the caller's records, so no pointer to them is
 * kept. Parse and Save must agree on key names and nesting.
 */
#include "SimplePlayLists.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "JxLib/Diagnostics.h"
#include "datadef/LocalResource.h"
#include "datadef/SongInfoBase.h"
#include "host/ConfigManager.h"

namespace modules {

using Json = nlohmann::json;

namespace {

constexpr char kSection[] = "jxhost.playlists";
constexpr char kKey[] = "groups";
constexpr char kWhere[] = "modules::SimplePlayLists";

// A record without a local file gets an empty path.
SimplePlayLists::Song SongOf(const CSongInfoBase& record) {
  const CLocalResource* file = record.GetLocalRes();
  return {record.GetSongName(), record.GetArtist(), record.GetAlbum(), record.GetRid(),
          file ? file->GetPath() : std::string()};
}

}  // namespace

SimplePlayLists::SimplePlayLists(IConfigManager& config) : config_(config) {
  if (Load()) return;
  // The map is empty whenever Load fails, so these lines create both groups. They are not saved
  // here.
  groups_["列表组1"].lists.push_back({"默认列表", {}});
  groups_["列表组2"].lists.push_back({"我的收藏", {}});
}

SimplePlayLists::~SimplePlayLists() = default;

std::vector<SimplePlayLists::Song> SimplePlayLists::GetSongs(const std::string& group,
                                                             const std::string& list) const {
  // The songs are returned as a copy, which later changes to the list do not touch.
  const PlayList* found = Find(group, list);
  return found ? found->songs : std::vector<Song>();
}

std::string SimplePlayLists::GetSelectedList(const std::string& group) const {
  auto it = groups_.find(group);
  return it == groups_.end() ? std::string() : it->second.selected;
}

std::vector<std::string> SimplePlayLists::GetListNames(const std::string& group) {
  std::vector<std::string> names;
  auto it = groups_.find(group);
  if (it == groups_.end()) return names;
  for (const PlayList& list : it->second.lists) names.push_back(list.name);
  return names;
}

int SimplePlayLists::AddSongsToList(const std::string& group, const std::string& list,
                                    const std::vector<CSongInfoBase*>& songs, int position,
                                    int flag) {
  // An empty list name is refused because Parse drops nameless lists, so the songs would be lost
  // at the next start.
  if (group.empty() || list.empty()) {
    JxLib::DiagnosticAssert("list", "modules::SimplePlayLists::AddSongsToList");
    return 0;
  }
  // Creates the group if it is unknown.
  std::vector<PlayList>& lists = groups_[group].lists;
  auto it = std::find_if(lists.begin(), lists.end(),
                         [&list](const PlayList& entry) { return entry.name == list; });
  // Takes the iterator from insert, since growing the vector can invalidate the old one.
  if (it == lists.end()) it = lists.insert(lists.end(), PlayList{list, {}});
  const int count = static_cast<int>(it->songs.size());
  // In a list of three songs, position 1 inserts before the second song; -1, 3 or 7 all append at
  // 3.
  const int first = position >= 0 && position < count ? position : count;
  std::vector<Song> added;
  for (const CSongInfoBase* song : songs) {
    // Null entries are skipped; songs already in the list are added again.
    if (song) added.push_back(SongOf(*song));
  }
  it->songs.insert(it->songs.begin() + first, added.begin(), added.end());
  Save();
  // The index of the first added song within the list.
  return first;
}

// Every change is stored when it is made.
void SimplePlayLists::SaveList(const std::string& group, const std::string& list) {}

// No play-list window shows the groups in this host.
void SimplePlayLists::RefreshGroup(const std::string& group) {}

void SimplePlayLists::SelectList(const std::string& group, const std::string& list) {
  auto it = groups_.find(group);
  // Only a list that exists can be selected; otherwise the earlier selection stays.
  if (it == groups_.end() || !Find(group, list)) return;
  it->second.selected = list;
  Save();
}

// The result points into the map, so it is good only until the lists change. If stored lists share
// a name, the first one is found.
const SimplePlayLists::PlayList* SimplePlayLists::Find(const std::string& group,
                                                       const std::string& list) const {
  auto it = groups_.find(group);
  if (it == groups_.end()) return nullptr;
  for (const PlayList& entry : it->second.lists) {
    if (entry.name == list) return &entry;
  }
  return nullptr;
}

// A stored text that is not the lists' shape is reported and replaced by the
// default groups (and kept, unchanged, until the next change). Parse throws
// on any value of the wrong type.
bool SimplePlayLists::Load() {
  std::string text;
  config_.QueryConfigString(kSection, kKey, text);
  // Nothing stored yet is the normal first start and is not reported.
  if (text.empty()) return false;
  try {
    groups_ = Parse(Json::parse(text));
  } catch (const Json::exception&) {
    groups_.clear();
  }
  // An empty map stands for failure, so a stored "{}" is reported and replaced by the defaults
  // too.
  if (!groups_.empty()) return true;
  JxLib::DiagnosticAssert("stored play lists", kWhere);
  return false;
}

// Missing keys read as empty, and lists or songs that are not objects are skipped. A group that is
// not an object makes value() throw, which discards the whole text.
std::map<std::string, SimplePlayLists::Group> SimplePlayLists::Parse(const Json& stored) {
  std::map<std::string, Group> groups;
  if (!stored.is_object()) return groups;
  for (const auto& [group_name, group] : stored.items()) {
    Group& loaded = groups[group_name];
    loaded.selected = group.value("selected", "");
    for (const Json& list : group.value("lists", Json::array())) {
      if (!list.is_object()) continue;
      PlayList entry{list.value("name", ""), {}};
      for (const Json& song : list.value("songs", Json::array())) {
        if (!song.is_object()) continue;
        entry.songs.push_back({song.value("name", ""), song.value("artist", ""),
                               song.value("album", ""), song.value("rid", ""),
                               song.value("path", "")});
      }
      if (!entry.name.empty()) loaded.lists.push_back(std::move(entry));
    }
  }
  return groups;
}

void SimplePlayLists::Save() {
  Json stored = Json::object();
  for (const auto& [group_name, group] : groups_) {
    Json lists = Json::array();
    for (const PlayList& list : group.lists) {
      // Made an array from the start, so that a list without songs is stored as [] and not as
      // null.
      Json songs = Json::array();
      for (const Song& song : list.songs) {
        songs.push_back({{"name", song.name},
                         {"artist", song.artist},
                         {"album", song.album},
                         {"rid", song.rid},
                         {"path", song.path}});
      }
      lists.push_back({{"name", list.name}, {"songs", std::move(songs)}});
    }
    stored[group_name] = {{"selected", group.selected}, {"lists", std::move(lists)}};
  }
  // Invalid UTF-8 in a name would make dump throw; with `replace` it is stored as the replacement
  // character, so that name reads differently after a restart.
  config_.SetConfigString(kSection, kKey,
                          stored.dump(-1, ' ', false, Json::error_handler_t::replace), true);
}

}  // namespace modules
