#include "SimplePlayLists.h"

#include <algorithm>
#include "JxLib/Diagnostics.h"

namespace modules {

SimplePlayLists::SimplePlayLists() {
  groups_["列表组1"].push_back({"默认列表", 0});
  groups_["列表组2"].push_back({"我的收藏", 0});
}

SimplePlayLists::~SimplePlayLists() = default;

std::vector<std::string> SimplePlayLists::GetListNames(const std::string& group) {
  std::vector<std::string> names;
  auto it = groups_.find(group);
  if (it == groups_.end()) return names;
  for (const PlayList& list : it->second) names.push_back(list.name);
  return names;
}

int SimplePlayLists::AddSongsToList(const std::string& group, const std::string& list,
                                    const std::vector<CSongInfoBase*>& songs, int position,
                                    int flag) {
  if (group.empty() || list.empty()) {
    JxLib::DiagnosticAssert("list", "modules::SimplePlayLists::AddSongsToList");
    return 0;
  }
  std::vector<PlayList>& lists = groups_[group];
  auto it = std::find_if(lists.begin(), lists.end(),
                         [&list](const PlayList& entry) { return entry.name == list; });
  if (it == lists.end()) it = lists.insert(lists.end(), PlayList{list, 0});
  const int first =
      position >= 0 && position < it->song_count ? position : it->song_count;
  it->song_count += static_cast<int>(songs.size());
  return first;
}

// The lists live in memory only, and no play-list window shows them.
void SimplePlayLists::SaveList(const std::string& group, const std::string& list) {}
void SimplePlayLists::RefreshGroup(const std::string& group) {}
void SimplePlayLists::SelectList(const std::string& group, const std::string& list) {}

}  // namespace modules
