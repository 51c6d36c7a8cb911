/*
 * Checks a play request against the current play lists, then stores its group, list and index and
 * prints the song. GetPlaying reads the three values back from the settings; none is held in
 * memory. The index is a position, so it does not follow a song that later insertions move.
 */
#include "SimpleNowPlaying.h"

#include <cstdio>

#include "JxLib/Diagnostics.h"
#include "SimplePlayLists.h"
#include "host/ConfigManager.h"

namespace modules {

namespace {

constexpr char kSection[] = "jxhost.nowplaying";

}  // namespace

SimpleNowPlaying::Playing SimpleNowPlaying::GetPlaying() {
  Playing playing;
  config_.QueryConfigString(kSection, "group", playing.group);
  config_.QueryConfigString(kSection, "list", playing.list);
  config_.GetConfigInt(kSection, "index", playing.index, -1);
  return playing;
}

void SimpleNowPlaying::PlayList(const std::string& group, const std::string& list, int index,
                                int flag) {
  const std::vector<SimplePlayLists::Song> songs = playlists_.GetSongs(group, list);
  // An unknown list gives no songs, so every index is refused. With three songs, 0 to 2 pass; a
  // refused request leaves the stored values alone.
  if (index < 0 || index >= static_cast<int>(songs.size())) {
    JxLib::DiagnosticAssert("index", "modules::SimpleNowPlaying::PlayList");
    return;
  }
  config_.SetConfigString(kSection, "group", group, true);
  config_.SetConfigString(kSection, "list", list, true);
  config_.SetConfigInt(kSection, "index", index);
  const SimplePlayLists::Song& song = songs[index];
  std::fprintf(stderr, "jxhost: now playing %s - %s from %s/%s (no sound in this host)\n",
               song.name.c_str(), song.artist.c_str(), group.c_str(), list.c_str());
}

}  // namespace modules
