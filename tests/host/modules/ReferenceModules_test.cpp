// The reference host's data modules, run in the test host: its message
// manager carries their announcements and its manual clock gives the time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "IChannel.h"
#include "ModuleSet.h"
#include "PumpUntil.h"
#include "TestHost.h"
#include "datadef/SongListBase.h"
#include "host/DataManager.h"
#include "host/HostModules.h"
#include "host/LocalMusicData.h"

namespace {

// Builds the reference host's set of data modules on temporary folders and checks it from three
// sides: what it registers with the data manager and takes away again, what a second set finds on
// the same folder, and how the channel works on top of it. A set is made inside each test, so it
// is gone before the fixture's host. Registering and seeding come before the channel is loaded,
// since its pages look for modules and tasks as they open.
constexpr const char* kDownloading = "正在下载";
constexpr const char* kDownloaded = "已下载";

class ModuleSetTest : public testing::Test {
 protected:
  modules::ModuleOptions Options() {
    return {host.temp_dir() + "stores", {host.temp_dir() + "music"}};
  }

  TestHost host;
};

TEST_F(ModuleSetTest, RegistersEveryModuleAndSeedsOnlyAFirstRun) {
  {
    // The inner scope ends the set's life before the last check, which expects its modules to be
    // gone from the data manager.
    modules::ModuleSet set(Options());
    set.RegisterAll(host.data());
    ASSERT_TRUE(PumpUntil(host.loop(), [&] { return set.local_music().loaded(); }));
    EXPECT_TRUE(std::filesystem::exists(host.temp_dir() + "stores/library.db"));
    EXPECT_TRUE(std::filesystem::exists(host.temp_dir() + "stores/downloads.db"));
    EXPECT_EQ(GetDataAs<IDownloadData>("moddownload"), &set.download());
    EXPECT_EQ(GetDataAs<ILocalMusicData>("modlocalmusicdata"), &set.local_music());
    EXPECT_NE(GetDataAs<IPlayListData>("modplaylist_1"), nullptr);
    // Names are matched letter by letter, so the key has to stay spelled as it is here.
    EXPECT_NE(GetDataAs<INowPlayingData>("modplaylsit_2"), nullptr);
    auto* charge = GetDataAs<IChargeData>("modUser_3");
    ASSERT_NE(charge, nullptr);
    EXPECT_FALSE(charge->IsChargeEnabled()) << "the native dialog serves downloads";
    auto* playlists = GetDataAs<IPlayListData>("modplaylist_1");
    EXPECT_EQ(playlists->GetListNames("列表组2"), std::vector<std::string>{"我的收藏"});

    set.SeedDemoTasks();
    CSongListBase* list = nullptr;
    ASSERT_TRUE(set.download().GetSongList(kDownloading, list));
    EXPECT_EQ(list->GetSongInfoVector().size(), 3u);
    // A second seeding on the same stores must leave three songs, not six.
    set.SeedDemoTasks();
    EXPECT_EQ(list->GetSongInfoVector().size(), 3u) << "only a first run is seeded";
  }
  EXPECT_EQ(host.data().GetData("moddownload"), nullptr) << "the set takes its modules away";
}

TEST_F(ModuleSetTest, TheModulesMadeAgainOnTheSameDataFolderKeepTheirState) {
  modules::ModuleOptions options = Options();
  options.data_folder = host.temp_dir() + "data-folder";
  {
    // This set has to be destroyed before the next one is made, so that the second finds only what
    // was stored.
    modules::ModuleSet set(options);
    ASSERT_TRUE(set.phone().Connect());
    set.vip().SetVipUser(true);
    set.user().Login("listener");
  }
  EXPECT_TRUE(std::filesystem::is_directory(options.data_folder + "/phone"))
      << "the phone's folder is in the data folder";
  modules::ModuleSet set(options);
  EXPECT_EQ(set.phone().GetPhoneState(), modules::SimpleAndroidMgr::kConnected);
  EXPECT_TRUE(set.vip().IsVipUser());
  EXPECT_TRUE(set.user().IsLoggedIn());
}

TEST_F(ModuleSetTest, TheChannelOpensOnTheSeededDownloadingListAndDownloadsIt) {
  modules::ModuleOptions options = Options();
  // Slow enough that the downloads still run when the library has loaded.
  options.speed_limit = 20000;
  modules::ModuleSet set(options);
  set.RegisterAll(host.data());
  set.SeedDemoTasks();
  host.LoadChannel()->Activate();
  ASSERT_TRUE(PumpUntil(host.loop(), [&] { return set.local_music().loaded(); }));
  // Checked only after the library has loaded, because that is the moment at which it could have
  // taken the page.
  EXPECT_EQ(host.RightPage(), "downloadingpanel") << "an empty library takes no page";
  // The slow pace has served its purpose, and the three downloads may now finish within the wait.
  set.catalogue_server().SetSpeedLimit(0);

  CSongListBase* done = nullptr;
  ASSERT_TRUE(set.download().GetSongList(kDownloaded, done));
  ASSERT_TRUE(PumpUntil(host.loop(), [&] { return done->GetSongInfoVector().size() == 3; }))
      << "the seeded songs come from the set's catalogue server";
  EXPECT_TRUE(host.diagnostics().empty()) << "the pages read every message of the module";
  // The pages use the set's modules, so the channel is unloaded while the set still exists.
  host.UnloadChannel();
}

}  // namespace
