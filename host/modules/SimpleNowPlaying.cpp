#include "SimpleNowPlaying.h"

#include <cstdio>

namespace modules {

void SimpleNowPlaying::PlayList(const std::string& group, const std::string& list, int index,
                                int flag) {
  std::fprintf(stderr, "jxhost: play %s/%s from song %d (no player in this host)\n",
               group.c_str(), list.c_str(), index);
}

}  // namespace modules
