// The now-playing data ("modplaylsit_2") of the reference host, which has
// no player: a play request names the song it would start with on standard
// error, and what plays is kept in the setting "jxhost.nowplaying", so that
// it survives a restart.
#pragma once

#include <string>

#include "host/HostModules.h"

class IConfigManager;

namespace modules {

class SimplePlayLists;

class SimpleNowPlaying : public INowPlayingData {
 public:
  SimpleNowPlaying(IConfigManager& config, const SimplePlayLists& playlists)
      : config_(config), playlists_(playlists) {}
  SimpleNowPlaying(const SimpleNowPlaying&) = delete;
  SimpleNowPlaying& operator=(const SimpleNowPlaying&) = delete;

  struct Playing {
    std::string group;
    std::string list;
    int index = -1;
  };
  // index -1 when nothing has played yet.
  Playing GetPlaying();

  // INowPlayingData:
  void PlayList(const std::string& group, const std::string& list, int index, int flag) override;

 private:
  IConfigManager& config_;
  const SimplePlayLists& playlists_;
};

}  // namespace modules
