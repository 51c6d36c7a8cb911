// The reference host's data modules. The set owns one of each and registers
// them under the names the download channel looks up; the app registers
// "IMainFrame" itself. Registrations are undone when the set goes away.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SimpleAndroidMgr.h"
#include "SimpleCharge.h"
#include "SimpleDownloadPack.h"
#include "SimpleHtmlHost.h"
#include "SimpleNetCheck.h"
#include "SimpleNowPlaying.h"
#include "SimplePlayLists.h"
#include "SimpleRadio.h"
#include "SimpleUiPlayList.h"
#include "SimpleUpdateWeb.h"
#include "SimpleUser.h"
#include "SimpleVip.h"
#include "download/CatalogueServer.h"
#include "download/DownloadModule.h"
#include "library/LocalMusicModule.h"

class CDataManager;

namespace modules {

class ModuleSet {
 public:
  struct Options {
    // Holds the stores of the modules, the catalogue's files and the test
    // certificate.
    std::string data_folder;
    // Folders that stand for "all disks" in the local library's scans.
    std::vector<std::string> music_roots;
    // The catalogue server's bytes per second for each download; 0 = no limit.
    std::int64_t speed_limit = 0;
    int max_transfers = 3;
  };

  // The download module saves under the host's songs folder and downloads
  // from the catalogue server that the set runs on loopback. By default the
  // stores live in the host's data folder and the songs folder is the one
  // music root.
  ModuleSet();
  explicit ModuleSet(Options options);
  ModuleSet(const ModuleSet&) = delete;
  ModuleSet& operator=(const ModuleSet&) = delete;
  ~ModuleSet();

  void RegisterAll(CDataManager& data);

  DownloadModule& download() { return *download_; }
  CatalogueServer& catalogue_server() { return catalogue_server_; }
  LocalMusicModule& local_music() { return local_music_; }

  // On a first run, three catalogue songs to download, so that the channel
  // opens on a list with rows and a person sees transfers happen.
  void SeedDemoTasks();

 private:
  CatalogueServer catalogue_server_;
  std::unique_ptr<DownloadModule> download_;
  LocalMusicModule local_music_;
  SimpleUser user_;
  SimpleCharge charge_;
  SimpleVip vip_;
  SimpleAndroidMgr android_;
  SimplePlayLists playlists_;
  SimpleNowPlaying now_playing_;
  SimpleNetCheck net_check_;
  SimpleDownloadPack download_pack_;
  SimpleRadio radio_;
  SimpleUpdateWeb update_web_;
  SimpleHtmlHost html_host_;
  SimpleUiPlayList ui_playlist_;

  CDataManager* data_ = nullptr;
  std::vector<std::string> registered_;
};

}  // namespace modules
