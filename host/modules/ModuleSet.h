// The reference host's data modules. The set owns one of each and registers
// them under the names the download channel looks up; the app registers
// "IMainFrame" itself. Registrations are undone when the set goes away.
#pragma once

#include <string>
#include <vector>

#include "MemoryDownloadData.h"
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
#include "library/LocalMusicModule.h"

class CDataManager;
class IConfigManager;

namespace modules {

class ModuleSet {
 public:
  // The download module saves under the host's songs folder. By default the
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

  MemoryDownloadData& download() { return download_; }
  LocalMusicModule& local_music() { return local_music_; }
  SimpleUser& user() { return user_; }
  SimpleVip& vip() { return vip_; }
  SimpleAndroidMgr& phone() { return android_; }

  // Three waiting tasks and two finished ones, so that the channel opens
  // on lists with rows.
  void SeedDemoTasks();

 private:
  ModuleOptions options_;
  IConfigManager& config_;
  MemoryDownloadData download_;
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
