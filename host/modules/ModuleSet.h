// The reference host's data modules. The set owns one of each and registers
// them under the names the download channel looks up; the app registers
// "IMainFrame" itself. Registrations are undone when the set goes away.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ModuleOptions.h"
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
class IConfigManager;

namespace modules {

class ModuleSet {
 public:
  // The download module saves under the host's songs folder and downloads
  // from the catalogue server that the set runs on loopback. By default the
  // stores live in the host's data folder and the songs folder is the one
  // music root. The smaller modules keep their settings in the host's
  // configuration store.
  ModuleSet();
  explicit ModuleSet(ModuleOptions options);
  ModuleSet(const ModuleSet&) = delete;
  ModuleSet& operator=(const ModuleSet&) = delete;
  ~ModuleSet();

  void RegisterAll(CDataManager& data);
  // Before the host goes away: the transfers stop where they are.
  void Shutdown();

  DownloadModule& download() { return *download_; }
  CatalogueServer& catalogue_server() { return catalogue_server_; }
  LocalMusicModule& local_music() { return local_music_; }
  SimpleUser& user() { return user_; }
  SimpleVip& vip() { return vip_; }
  SimpleAndroidMgr& phone() { return android_; }

  // On a first run, three catalogue songs to download, so that the channel
  // opens on a list with rows and a person sees transfers happen.
  void SeedDemoTasks();

 private:
  ModuleOptions options_;
  IConfigManager& config_;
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
