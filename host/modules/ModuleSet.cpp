#include "ModuleSet.h"

#include <filesystem>
#include <utility>

#include "core/DataManager.h"
#include "host/ConfigManager.h"
#include "datadef/PlaySongInfo.h"
#include "jxlib/JxPath.h"
#include "os/UiLoop.h"

namespace modules {

namespace {

struct DemoSong {
  const char* name;
  const char* artist;
  const char* album;
  const char* rid;
};

constexpr DemoSong kWaitingSongs[] = {
    {"晴天", "周杰伦", "叶惠美", "music_demo_1"},
    {"后来", "刘若英", "我等你", "music_demo_2"},
    {"平凡之路", "朴树", "猎户星座", "music_demo_3"},
};

constexpr DemoSong kFinishedSongs[] = {
    {"月亮代表我的心", "邓丽君", "岛国之情歌第四集", "music_demo_4"},
    {"小幸运", "田馥甄", "我的少女时代", "music_demo_5"},
};

CPlaySongInfo MakeSong(const DemoSong& demo) {
  CPlaySongInfo song;
  song.SetSongName(demo.name);
  song.SetArtist(demo.artist);
  song.SetAlbum(demo.album);
  song.SetRid(demo.rid);
  return song;
}

// A data folder in memory has no room for the simulated phone.
std::string PhoneFolderIn(const std::string& data_folder) {
  return data_folder.empty() ? std::string()
                             : (std::filesystem::path(data_folder) / "phone").string();
}

}  // namespace

ModuleSet::ModuleSet()
    : ModuleSet(ModuleOptions{GetJxPath(kJxPathData), {GetJxPath(kJxPathSongs)}}) {}

ModuleSet::ModuleSet(ModuleOptions options)
    : options_(std::move(options)),
      config_(*AfxGetConfigManager()),
      download_(GetJxPath(kJxPathSongs)),
      local_music_({options_.data_folder, options_.music_roots}, *os::UiLoop::Current()),
      user_(config_),
      charge_(config_),
      vip_(config_),
      android_(config_, PhoneFolderIn(options_.data_folder)),
      playlists_(config_),
      now_playing_(config_, playlists_),
      net_check_(config_),
      download_pack_(config_),
      update_web_(config_, GetJxCurrentDir() + "web") {}

ModuleSet::~ModuleSet() {
  if (!data_) return;
  for (const std::string& name : registered_) data_->Unregister(name);
}

void ModuleSet::RegisterAll(CDataManager& data) {
  const std::pair<const char*, IData*> modules[] = {
      {"moddownload", &download_},
      {"modlocalmusicdata", &local_music_},
      {"modUser_1", &user_},
      {"modUser_3", &charge_},
      {"modvip", &vip_},
      {"modandroidmgr", &android_},
      {"modplaylist_1", &playlists_},
      {"modplaylsit_2", &now_playing_},
      {"modsyslist_2", &net_check_},
      {"moddownloadpack", &download_pack_},
      {"modradio_1", &radio_},
      {"modUpdateWeb_1", &update_web_},
      {"IIEProxyHostData", &html_host_},
      {"moduiplaylist_1", &ui_playlist_},
  };
  data_ = &data;
  for (const auto& [name, module] : modules) {
    data.Register(name, module);
    registered_.push_back(name);
  }
}

void ModuleSet::Shutdown() { download_.Shutdown(); }

void ModuleSet::SeedDemoTasks() {
  IDownloadData::SongList songs;
  std::vector<CPlaySongInfo> waiting;
  for (const DemoSong& demo : kWaitingSongs) waiting.push_back(MakeSong(demo));
  for (CPlaySongInfo& song : waiting) songs.push_back(&song);
  download_.AddDownloadTasksWithLevels(songs, {1, 2, 3}, std::vector<int>(songs.size(), 1),
                                       "", false);
  for (const DemoSong& demo : kFinishedSongs) download_.AddFinishedTask(MakeSong(demo), 1);
}

}  // namespace modules
