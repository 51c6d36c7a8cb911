// The now-playing data ("modplaylsit_2") of the reference host, which has
// no player: a play request is shown on standard error.
#pragma once

#include "host/HostModules.h"

namespace modules {

class SimpleNowPlaying : public INowPlayingData {
 public:
  // INowPlayingData:
  void PlayList(const std::string& group, const std::string& list, int index, int flag) override;
};

}  // namespace modules
