// The reference host's data modules, run in the test host: its message
// manager carries their announcements and its manual clock gives the time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "IChannel.h"
#include "MemoryLocalMusicData.h"
#include "ModuleSet.h"
#include "TestHost.h"
#include "datadef/PlaySongInfo.h"
#include "datadef/SongListBase.h"
#include "host/DataManager.h"
#include "host/HostModules.h"
#include "host/LocalMusicData.h"

namespace {

constexpr const char* kDownloading = "正在下载";
constexpr const char* kDownloaded = "已下载";

std::vector<int> Ids(const MessageProbe& probe) {
  std::vector<int> ids;
  for (const ProbedMessage& message : probe.messages()) ids.push_back(message.id);
  return ids;
}

template <typename T>
T Arg(const ProbedMessage& message, size_t index) {
  const T* value = index < message.args.size() ? message.args[index].As<T>() : nullptr;
  return value ? *value : T();
}

class MemoryLocalMusicDataTest : public testing::Test {
 protected:
  MemoryLocalMusicDataTest() {
    folder = std::filesystem::path(host.temp_dir()) / "music";
    std::filesystem::create_directories(folder / "live");
    Write(folder / "one.mp3", 300);
    Write(folder / "live" / "two.FLAC", 500);
    Write(folder / "notes.txt", 10);
    host.config().SetConfigInt("localmusiclib", "scantype", 0);
    local.SetScanFolder(folder.string() + "/");
  }

  static void Write(const std::filesystem::path& path, size_t size) {
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
  }

  TestHost host;
  std::filesystem::path folder;
  modules::MemoryLocalMusicData local{""};
  MessageProbe& observer = host.Probe("modlocalmusicobserver");
};

TEST_F(MemoryLocalMusicDataTest, ScanAddsTheMusicFilesOfEachFolderAsAGroup) {
  local.StartScan();

  ASSERT_EQ(Ids(observer), (std::vector<int>{10, 13, 14, 13, 14, 15, 0, 1}));
  const auto& messages = observer.messages();
  EXPECT_EQ(messages[1].Text(0), folder.string());
  EXPECT_EQ(messages[3].Text(0), (folder / "live").string());
  EXPECT_EQ(Arg<int>(messages[2], 0), 1);
  EXPECT_EQ(Arg<int>(messages[4], 0), 2);
  EXPECT_EQ(Arg<int>(messages[5], 0), 2) << "songs added";
  CSongListBase* root = nullptr;
  ASSERT_TRUE(local.GetRootList(root));
  EXPECT_EQ(Arg<CSongListBase*>(messages[6], 0), root);
  EXPECT_EQ(Arg<CSongListBase*>(messages[7], 0), root);
  EXPECT_EQ(local.GetWorkState(), kLocalIdle);

  EXPECT_EQ(root->GetName(), "本地曲库");
  EXPECT_EQ(local.GetSongCount(), 2);
  ASSERT_EQ(root->GetChildrenVector().size(), 2u);
  CSongListBase* top = root->GetChildrenVector()[0];
  CSongListBase* live = root->GetChildrenVector()[1];
  EXPECT_EQ(top->GetName(), "music");
  EXPECT_EQ(top->GetFolderPath(), folder.string() + "/");
  EXPECT_EQ(live->GetName(), "live");
  EXPECT_EQ(live->GetParent(), root);
  ASSERT_EQ(live->GetSongInfoVector().size(), 1u);
  const CSongInfoBase* two = live->GetSongInfoVector()[0];
  EXPECT_EQ(two->GetSongName(), "two");
  EXPECT_EQ(two->GetLocalRes()->GetFileSize(), 500);
  EXPECT_EQ(two->GetLocalRes()->GetFormat(), kFormatFlac);

  observer.Clear();
  local.StartScan();
  std::vector<ProbedMessage> finish = observer.WithId(15);
  ASSERT_EQ(finish.size(), 1u);
  EXPECT_EQ(Arg<int>(finish[0], 0), 0) << "a second scan finds nothing new";
  EXPECT_EQ(local.GetSongCount(), 2);
}

TEST_F(MemoryLocalMusicDataTest, DeletingSongFilesKeepsTheFiles) {
  local.StartScan();
  CSongListBase* root = nullptr;
  local.GetRootList(root);
  local.SetCurList(root->GetChildrenVector()[1]);
  local.DeleteSongFiles({0});

  EXPECT_EQ(local.GetSongCount(), 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "live" / "two.FLAC"));
}

TEST_F(MemoryLocalMusicDataTest, AMissingScanFolderAddsNothing) {
  local.SetScanFolder((folder / "gone").string());
  local.StartScan();
  EXPECT_EQ(Ids(observer), (std::vector<int>{10, 15, 0, 1}));
  EXPECT_EQ(local.GetSongCount(), 0);
  EXPECT_EQ(host.diagnostics().size(), 1u);
}

class ModuleSetTest : public testing::Test {
 protected:
  ModuleSetTest() { options.data_folder = host.temp_dir() + "data/"; }

  TestHost host;
  modules::ModuleSetOptions options;
};

TEST_F(ModuleSetTest, RegistersEveryModuleAndSeedsOnlyAFirstRun) {
  {
    modules::ModuleSet set(options);
    set.RegisterAll(host.data());
    EXPECT_EQ(GetDataAs<IDownloadData>("moddownload"), &set.download());
    EXPECT_EQ(GetDataAs<ILocalMusicData>("modlocalmusicdata"), &set.local_music());
    EXPECT_NE(GetDataAs<IPlayListData>("modplaylist_1"), nullptr);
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
    set.SeedDemoTasks();
    EXPECT_EQ(list->GetSongInfoVector().size(), 3u) << "only a first run is seeded";
  }
  EXPECT_EQ(host.data().GetData("moddownload"), nullptr) << "the set takes its modules away";
}

TEST_F(ModuleSetTest, TheChannelOpensOnTheSeededDownloadingListAndDownloadsIt) {
  modules::ModuleSet set(options);
  set.RegisterAll(host.data());
  set.SeedDemoTasks();
  host.LoadChannel()->Activate();
  EXPECT_EQ(host.RightPage(), "downloadingpanel");

  CSongListBase* done = nullptr;
  ASSERT_TRUE(set.download().GetSongList(kDownloaded, done));
  ASSERT_TRUE(host.WaitUntil([&] { return done->GetSongInfoVector().size() == 3; }))
      << "the seeded songs come from the set's catalogue server";
  EXPECT_TRUE(host.diagnostics().empty()) << "the pages read every message of the module";
  host.UnloadChannel();
}

}  // namespace
