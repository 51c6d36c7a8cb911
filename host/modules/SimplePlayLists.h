// The play lists ("modplaylist_1") of the reference host: two groups with
// one list each; adding songs to an unknown list creates it. Only the lists'
// names and song counts are kept.
#pragma once

#include <map>
#include <string>
#include <vector>
#include "host/HostModules.h"

namespace modules {

class SimplePlayLists : public IPlayListData {
 public:
  SimplePlayLists();
  SimplePlayLists(const SimplePlayLists&) = delete;
  SimplePlayLists& operator=(const SimplePlayLists&) = delete;
  ~SimplePlayLists() override;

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
    int song_count = 0;
  };
  std::map<std::string, std::vector<PlayList>> groups_;
};

}  // namespace modules
