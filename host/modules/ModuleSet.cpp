/*
 * Builds the host's data modules from one set of options and lends them to the data manager by
 * name. Construction does most of the work: it starts the catalogue server if needed, then passes
 * its address to the download module. RegisterAll hands out plain pointers to members, and the
 * destructor withdraws the names before those members are destroyed, so the data manager must
 * outlive the set. Shutdown only stops the download module and leaves the registrations in place.
 */
#include "ModuleSet.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "core/DataManager.h"
#include "host/ConfigManager.h"
#include "datadef/PlaySongInfo.h"
#include "datadef/SongListBase.h"
#include "jxlib/JxPath.h"
#include "os/UiLoop.h"

namespace modules {

namespace {

// Each id must exist in the shipped catalogue, because SeedDemoTasks uses the entry found without
// a check. The levels passed there list one value per id.
constexpr const char* kDemoRids[] = {"music_1001", "music_1002", "music_1003"};

std::string DataFolder(const ModuleOptions& options) {
  return options.data_folder.empty() ? GetJxPath(kJxPathData) : options.data_folder;
}

// The result ends in a separator: "/data" and "phone" give "/data/phone/".
std::string InFolder(const std::string& folder, const char* name) {
  return (std::filesystem::path(folder) / name).string() + "/";
}

// Starts the server first: the download module needs its address.
std::unique_ptr<DownloadModule> MakeDownload(const ModuleOptions& options,
                                             CatalogueServer& server) {
  DownloadModuleOptions download;
  // A given address replaces the set's own server entirely: it is not started, and neither the
  // speed limit nor its certificate file is applied.
  if (!options.catalogue_url.empty()) {
    download.catalogue_url = options.catalogue_url;
  } else {
    server.SetSpeedLimit(options.speed_limit);
    std::string error;
    if (server.Start(error)) {
      download.catalogue_url = server.https_url();
      download.transfer.ca_file = server.certificate_file();
    } else {
      // A failed start is not fatal. The module is still made, without an address from the server,
      // and the rest of the host works on.
      std::fprintf(stderr, "jxhost: %s; downloads will fail\n", error.c_str());
    }
  }
  download.data_folder = DataFolder(options);
  download.save_folder = GetJxPath(kJxPathSongs);
  // The same path is given to android_ in the constructor; change both together.
  download.phone_folder = InFolder(DataFolder(options), "phone");
  download.max_transfers = options.max_transfers;
  return std::make_unique<DownloadModule>(SongCatalogue::Shipped(), std::move(download));
}

}  // namespace

// The remaining options keep the defaults of ModuleOptions.
ModuleSet::ModuleSet()
    : ModuleSet(ModuleOptions{GetJxPath(kJxPathData), {GetJxPath(kJxPathSongs)}}) {}

// Members are initialised in the order the header declares them, and some depend on that: options_
// and the server come before download_, and playlists_ before now_playing_. The initialisers read
// options_, since the parameter has been moved from. The configuration manager and the current UI
// loop must already exist.
ModuleSet::ModuleSet(ModuleOptions options)
    : options_(std::move(options)),
      config_(*AfxGetConfigManager()),
      catalogue_server_(SongCatalogue::Shipped(), InFolder(DataFolder(options_), "catalogue"),
                        DataFolder(options_)),
      download_(MakeDownload(options_, catalogue_server_)),
      local_music_({DataFolder(options_), options_.music_roots}, *os::UiLoop::Current()),
      user_(config_),
      charge_(config_),
      vip_(config_),
      android_(config_, InFolder(DataFolder(options_), "phone")),
      playlists_(config_),
      now_playing_(config_, playlists_),
      net_check_(config_),
      download_pack_(config_),
      update_web_(config_, GetJxCurrentDir() + "web") {}

ModuleSet::~ModuleSet() {
  // Null when RegisterAll was never called, so there is nothing to withdraw.
  if (!data_) return;
  for (const std::string& name : registered_) data_->Unregister(name);
}

void ModuleSet::RegisterAll(CDataManager& data) {
  const std::pair<const char*, IData*> modules[] = {
      {"moddownload", download_.get()},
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
    // Remembered so that the destructor withdraws exactly the names registered here.
    registered_.push_back(name);
  }
}

void ModuleSet::Shutdown() { download_->Shutdown(); }

void ModuleSet::SeedDemoTasks() {
  CSongListBase* downloading = nullptr;
  CSongListBase* downloaded = nullptr;
  download_->GetSongList(TaskLists::kDownloading, downloading);
  download_->GetSongList(TaskLists::kDownloaded, downloaded);
  // Either list holding a song is enough to skip the demo, so repeated calls do not add the tasks
  // again while any remain.
  if (!downloading->GetSongInfoVector().empty() || !downloaded->GetSongInfoVector().empty()) {
    return;
  }
  std::vector<CPlaySongInfo> songs;
  for (const char* rid : kDemoRids) {
    const CatalogueSong* entry = SongCatalogue::Shipped().Find(rid);
    CPlaySongInfo song;
    song.SetRid(entry->rid);
    song.SetSongName(entry->name);
    song.SetArtist(entry->artist);
    song.SetAlbum(entry->album);
    songs.push_back(song);
  }
  IDownloadData::SongList pointers;
  // Pointers are taken only once the vector is complete, as growth during the first loop would
  // move the songs and leave earlier pointers dangling.
  for (CPlaySongInfo& song : songs) pointers.push_back(&song);
  download_->AddDownloadTasksWithLevels(pointers, {1, 2, 3}, std::vector<int>(songs.size(), 1),
                                        "", false);
}

}  // namespace modules
