/*
 * Adds songs to the host's play lists through the module that PlayLists() looks up at each call;
 * without that module the calls do nothing or give no names. AddSongsByMenuId turns a menu id into
 * a position in the current name lists, so the menu has to be filled from GetUserListNames and
 * GetDefaultListNames in their order.
 */
#include "common/PlayListActions.h"

#include <algorithm>

#include "channel/HostAccess.h"
#include "IMainFrameObserver.h"

namespace {

constexpr const char* kRecentlyPlayed = "最近常听";

IPlayListData* PlayLists() { return GetDataAs<IPlayListData>(names::kModPlayList); }

}  // namespace

std::vector<std::string> GetDefaultListNames() {
  IPlayListData* lists = PlayLists();
  return lists ? lists->GetListNames(names::kGroupDefault) : std::vector<std::string>();
}

std::vector<std::string> GetUserListNames() {
  IPlayListData* lists = PlayLists();
  if (!lists) return {};
  std::vector<std::string> result = lists->GetListNames(names::kGroupUser);
  auto* user = GetDataAs<IUserData>(names::kModUser);
  // Menu positions count over the list after this erase, so each name behind the erased one moves
  // up by one.
  if (!result.empty() && user && user->IsLoggedIn()) std::erase(result, kRecentlyPlayed);
  return result;
}

void AddSongsToPlayList(const std::string& group, const std::string& list,
                        const std::vector<CSongInfoBase*>& songs) {
  if (IPlayListData* lists = PlayLists()) lists->AddSongsToList(group, list, songs, -1, 1);
}

void AddSongsToNewPlayList(const std::function<std::vector<CSongInfoBase*>()>& read_songs) {
  std::string name;
  main_frame_events::MainFrameNotice26(names::kGroupUser, &name);
  // The name stays empty unless the notice fills it, and then read_songs never runs.
  if (name.empty()) return;
  IPlayListData* lists = PlayLists();
  if (!lists) return;
  lists->AddSongsToList(names::kGroupUser, name, read_songs(), -1, 1);
  lists->SaveList(names::kGroupUser, name);
  lists->RefreshGroup(names::kGroupUser);
  lists->SelectList(names::kGroupUser, name);
}

bool AddSongsByMenuId(int id, int default_base, int user_base,
                      const std::vector<CSongInfoBase*>& songs) {
  const std::vector<std::string> user_lists = GetUserListNames();
  // With user_base 100 and three user lists, id 102 gives index 2, while id 103 falls through to
  // the default lists.
  const int user_index = id - user_base;
  if (user_index >= 0 && user_index < static_cast<int>(user_lists.size())) {
    AddSongsToPlayList(names::kGroupUser, user_lists[user_index], songs);
    return true;
  }
  const std::vector<std::string> default_lists = GetDefaultListNames();
  const int default_index = id - default_base;
  if (default_index >= 0 && default_index < static_cast<int>(default_lists.size())) {
    AddSongsToPlayList(names::kGroupDefault, default_lists[default_index], songs);
    return true;
  }
  return false;
}
