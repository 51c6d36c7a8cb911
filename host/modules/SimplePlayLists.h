// The play lists ("modplaylist_1") of the reference host: the groups
// "列表组1" (with "默认列表") and "列表组2" (the user's lists, with
// "我的收藏"). Adding songs to an unknown list creates it. The lists with
// their songs are kept in the setting "jxhost.playlists"/"groups" after every
// change, so they survive a restart.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "host/HostModules.h"

class IConfigManager;

namespace modules {

class SimplePlayLists : public IPlayListData {
 public:
  struct Song {
    std::string name;
    std::string artist;
    std::string album;
    std::string rid;
    std::string path;
  };

  explicit SimplePlayLists(IConfigManager& config);
  SimplePlayLists(const SimplePlayLists&) = delete;
  SimplePlayLists& operator=(const SimplePlayLists&) = delete;
  ~SimplePlayLists() override;

  // The songs of a list; empty for an unknown one.
  std::vector<Song> GetSongs(const std::string& group, const std::string& list) const;
  // The list last selected in a group, or "".
  std::string GetSelectedList(const std::string& group) const;

  // IPlayListData:
  std::vector<std::string> GetListNames(const std::string& group) override;
  int AddSongsToList(const std::string& group, const std::string& list,
                     const std::vector<CSongInfoBase*>& songs, int position, int flag) override;
  void SaveList(const std::string& group, const std::string& list) override;
  void RefreshGroup(const std::string& group) override;
  void SelectList(const std::string& group, const std::string& list) override;

 private:
  struct PlayList {
    std::string name;
    std::vector<Song> songs;
  };
  struct Group {
    std::vector<PlayList> lists;
    std::string selected;
  };

  const PlayList* Find(const std::string& group, const std::string& list) const;
  bool Load();
  static std::map<std::string, Group> Parse(const nlohmann::json& stored);
  void Save();

  IConfigManager& config_;
  std::map<std::string, Group> groups_;
};

}  // namespace modules
