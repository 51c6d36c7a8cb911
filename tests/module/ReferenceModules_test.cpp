// The reference host's data modules, run in the test host: its message
// manager carries their announcements and its manual clock gives the time.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "IChannel.h"
#include "MemoryDownloadData.h"
#include "ModuleSet.h"
#include "PumpUntil.h"
#include "TestHost.h"
#include "datadef/PlaySongInfo.h"
#include "datadef/SongListBase.h"
#include "host/DataManager.h"
#include "host/HostModules.h"
#include "host/LocalMusicData.h"

namespace {

constexpr const char* kDownloading = "正在下载";
constexpr const char* kDownloaded = "已下载";
constexpr const char* kClearHistory = "清除历史记录";
constexpr std::int64_t kStartSeconds = 1700000000;

using Rows = std::vector<int>;
using SongSet = std::set<CSongInfoBase*>;

// Keeps the order of arrival, so one comparison checks both which messages came and their
// sequence.
std::vector<int> Ids(const MessageProbe& probe) {
  std::vector<int> ids;
  for (const ProbedMessage& message : probe.messages()) ids.push_back(message.id);
  return ids;
}

// A missing argument or one of another type gives T() instead of a null access. A check for 0, ""
// or an empty set therefore also holds when the argument is absent.
template <typename T>
T Arg(const ProbedMessage& message, size_t index) {
  const T* value = index < message.args.size() ? message.args[index].As<T>() : nullptr;
  return value ? *value : T();
}

class MemoryDownloadDataTest : public testing::Test {
 protected:
  MemoryDownloadDataTest() {
    host.SetWallSeconds(kStartSeconds);
    host.data().Register("moddownload", &download);
  }
  // Members are destroyed in reverse order, `download` before `host`, so the module is taken out
  // of the registry while both still exist.
  ~MemoryDownloadDataTest() override { host.data().Unregister("moddownload"); }

  CPlaySongInfo Song(const std::string& name, const std::string& rid) {
    CPlaySongInfo song;
    song.SetSongName(name);
    song.SetRid(rid);
    return song;
  }

  // The pointers refer to the by-value parameter and are valid only until this call returns, so
  // the module has to copy the songs. The level vector holds one entry per song.
  void Add(std::vector<CPlaySongInfo> songs, int level = 1) {
    IDownloadData::SongList pointers;
    for (CPlaySongInfo& song : songs) pointers.push_back(&song);
    download.AddDownloadTasksWithLevels(pointers, {}, std::vector<int>(songs.size(), level), "",
                                        false);
  }

  // One second passes, then the transfer steps.
  void TickAt(int second) {
    // `second` is counted from kStartSeconds and is not a step: calls with 1, 2, 3 move the clock
    // one second each.
    host.SetWallSeconds(kStartSeconds + second);
    download.Tick();
  }

  // The result stays null unless GetSongList sets it, and callers dereference it unchecked, so
  // pass one of the two list names above.
  CSongListBase* List(const std::string& name) {
    CSongListBase* list = nullptr;
    download.GetSongList(name, list);
    return list;
  }

  // Declared first because the probe below is taken from it.
  TestHost host;
  modules::MemoryDownloadData download{"/songs/"};
  MessageProbe& observer = host.Probe("moddownloadobserver");
};

TEST_F(MemoryDownloadDataTest, AddedSongsAreOwnedCopiesWaitingUnderTheSaveFolder) {
  CPlaySongInfo known = Song("晴天", "music_1");
  CNetResourceSet resources;
  // Format 6 belongs to level 2, the level used here, so this task takes its size of 9000000. The
  // second song has no resource set and gets 4 MiB instead.
  resources.AddFormat(6, 9000000, 320);
  known.SetNetResSet(&resources);
  Add({known, Song("后来", "music_2")}, 2);

  // Each song gives a pair of messages: 5 with the list name and the new row (0, then 1), and 14
  // with the running and waiting counts.
  ASSERT_EQ(Ids(observer), (std::vector<int>{5, 14, 5, 14}));
  const auto& messages = observer.messages();
  EXPECT_EQ(messages[0].Text(0), kDownloading);
  EXPECT_EQ(Arg<int>(messages[0], 1), 0);
  EXPECT_EQ(Arg<int>(messages[0], 2), 1);
  EXPECT_EQ(Arg<std::string>(messages[0], 3), "");
  EXPECT_EQ(Arg<int>(messages[2], 1), 1);
  EXPECT_EQ(Arg<int>(messages[3], 0), 0);
  EXPECT_EQ(Arg<int>(messages[3], 1), 2) << "both tasks wait";

  CSongListBase* list = List(kDownloading);
  ASSERT_EQ(list->GetSongInfoVector().size(), 2u);
  CSongInfoBase* first = list->GetSongInfoVector()[0];
  EXPECT_EQ(first->GetParent(), list);
  EXPECT_EQ(first->GetDownState(), kDownStateWaiting);
  EXPECT_EQ(first->GetDownLevel(), 2);
  EXPECT_EQ(first->GetLocalRes()->GetPath(), "/songs/晴天.mp3");
  EXPECT_EQ(first->GetLocalRes()->GetFileSize(), 9000000) << "size of the level's format";
  EXPECT_EQ(list->GetSongInfoVector()[1]->GetLocalRes()->GetFileSize(), 4 * 1024 * 1024);
  EXPECT_FALSE(download.IsDownloadIdle());
}

TEST_F(MemoryDownloadDataTest, QueueingCountsOnFromTheStatesReportedLast) {
  Add({Song("晴天", "music_1"), Song("后来", "music_2")}, 1);
  // The tick starts the first task, and the pause then hits the second. The third song is thus
  // added with one task running, one paused and none waiting.
  TickAt(1);
  download.PauseTasks({1});
  observer.Clear();
  Add({Song("夜曲", "music_3")}, 1);

  ASSERT_EQ(Ids(observer), (std::vector<int>{5, 14}));
  EXPECT_EQ(Arg<int>(observer.messages()[1], 0), 1) << "the running task";
  EXPECT_EQ(Arg<int>(observer.messages()[1], 1), 1) << "the new task waits, the paused one not";
}

TEST_F(MemoryDownloadDataTest, SongNamesCannotLeaveTheSaveFolder) {
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"../../etc/passwd", "/songs/_.._etc_passwd.mp3"},
      {"AC/DC: Back\\In", "/songs/AC_DC_ Back_In.mp3"},
      {"..", "/songs/未命名.mp3"},
      {"", "/songs/未命名.mp3"},
  };
  // Slashes, backslashes and colons become underscores, and leading dots are dropped:
  // "../../etc/passwd" turns into ".._.._etc_passwd" and then "_.._etc_passwd". A name with
  // nothing left, such as "..", gets the placeholder name.
  for (const auto& c : cases) {
    Add({Song(c.name, "")});
    CSongListBase* list = List(kDownloading);
    // Tasks of earlier cases stay in the list, so the newest one is at the back.
    EXPECT_EQ(list->GetSongInfoVector().back()->GetLocalRes()->GetPath(), c.path) << c.name;
  }
}

TEST_F(MemoryDownloadDataTest, TicksRunTheBatchAndReportItsEnd) {
  Add({Song("晴天", "music_1"), Song("后来", "music_2")});
  observer.Clear();

  // A task gains 20 percent per tick, so five ticks finish the first song while the second waits.
  for (int second = 1; second <= 5; ++second) TickAt(second);
  // Start (state, counts), five progress steps, the move, the new counts.
  ASSERT_EQ(Ids(observer), (std::vector<int>{8, 14, 10, 10, 10, 10, 10, 16, 14}));
  const auto& first = observer.messages();
  EXPECT_EQ(Arg<int>(first[1], 0), 1);
  EXPECT_EQ(Arg<int>(first[1], 1), 1);
  EXPECT_EQ(Arg<int>(first[2], 2), 20);
  EXPECT_EQ(Arg<int>(first[6], 2), 100);
  EXPECT_EQ(first[7].Text(0), kDownloading);
  // The row is the position in the list that the song leaves, not its place in the finished list.
  EXPECT_EQ(Arg<Rows>(first[7], 1), Rows{0});
  EXPECT_EQ(first[7].Text(2), kDownloaded);
  EXPECT_EQ(Arg<int>(first[8], 0), 0);
  EXPECT_EQ(Arg<int>(first[8], 1), 1) << "the second task still waits";

  CSongListBase* done = List(kDownloaded);
  ASSERT_EQ(done->GetSongInfoVector().size(), 1u);
  CSongInfoBase* finished = done->GetSongInfoVector()[0];
  EXPECT_EQ(finished->GetSongName(), "晴天");
  EXPECT_EQ(finished->GetParent(), done);
  // The finish time comes from the manual clock, which stood at second 5 on the last progress
  // step.
  EXPECT_EQ(finished->GetFinishTime(), JxLib::DateTime::FromTime(kStartSeconds + 5));

  observer.Clear();
  for (int second = 6; second <= 10; ++second) TickAt(second);
  // Same sequence as for the first song, with the batch end (19) between the move and the final
  // counts, because no task is left.
  ASSERT_EQ(Ids(observer), (std::vector<int>{8, 14, 10, 10, 10, 10, 10, 16, 19, 14}));
  const ProbedMessage& end = observer.messages()[8];
  EXPECT_EQ(Arg<int>(end, 0), 0);
  // The sets compare pointers, so the message must carry the very records held by the finished
  // list, not copies of them.
  EXPECT_EQ(Arg<SongSet>(end, 1), (SongSet{done->GetSongInfoVector()[0],
                                           done->GetSongInfoVector()[1]}));
  EXPECT_TRUE(Arg<SongSet>(end, 2).empty());
  // The first task starts at second 1 and the second finishes at second 10, which gives 9.
  EXPECT_EQ(Arg<int>(end, 3), 9) << "from the first start to the last finish";
  EXPECT_EQ(Arg<int>(observer.messages()[9], 0), 0);
  EXPECT_EQ(Arg<int>(observer.messages()[9], 1), 0);
  EXPECT_TRUE(download.IsDownloadIdle());

  observer.Clear();
  TickAt(11);
  EXPECT_TRUE(observer.messages().empty()) << "an idle module reports nothing";
}

TEST_F(MemoryDownloadDataTest, PausingAndStartingChangeStatesAndTheRunningTask) {
  Add({Song("晴天", "music_1"), Song("后来", "music_2")});
  TickAt(1);
  observer.Clear();

  download.PauseTasks({0, 7});
  ASSERT_EQ(Ids(observer), (std::vector<int>{11, 14}));
  EXPECT_EQ(Arg<Rows>(observer.messages()[0], 1), Rows{0}) << "row 7 does not exist";
  CSongListBase* list = List(kDownloading);
  EXPECT_EQ(list->GetSongInfoVector()[0]->GetDownState(), kDownStatePaused);

  // Pausing the running task frees its place, so this tick starts the second one and leaves the
  // first at its 20 percent.
  TickAt(2);
  EXPECT_EQ(list->GetSongInfoVector()[1]->GetDownState(), kDownStateDownloading);
  EXPECT_EQ(list->GetSongInfoVector()[0]->GetDownProgress(), 20) << "a paused task keeps it";

  observer.Clear();
  // The other task is running now, so a restarted task goes back to waiting instead of downloading
  // at once.
  download.StartTasks({0}, kDownloading);
  ASSERT_EQ(Ids(observer), (std::vector<int>{11, 14}));
  EXPECT_EQ(list->GetSongInfoVector()[0]->GetDownState(), kDownStateWaiting);
}

TEST_F(MemoryDownloadDataTest, ARemovedFinishedTaskIsNotInTheFinishedSet) {
  Add({Song("晴天", "music_1"), Song("后来", "music_2")});
  for (int second = 1; second <= 5; ++second) TickAt(second);
  observer.Clear();

  download.RemoveTasks(kDownloaded, {0});
  // Message 14 is not expected, since removing a finished record changes neither the running nor
  // the waiting count.
  ASSERT_EQ(Ids(observer), (std::vector<int>{6}));
  EXPECT_EQ(Arg<Rows>(observer.messages()[0], 1), Rows{0});

  // The second song finishes at second 10 and ends the batch. It now stands in row 0, because the
  // first record was removed.
  for (int second = 6; second <= 10; ++second) TickAt(second);
  std::vector<ProbedMessage> ends = observer.WithId(19);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(Arg<SongSet>(ends[0], 1), SongSet{List(kDownloaded)->GetSongInfoVector()[0]})
      << "the removed record is gone and must not be reported";
}

TEST_F(MemoryDownloadDataTest, CheckedCountFollowsTickChangesAndStaysNonNegative) {
  Add({Song("晴天", "music_1"), Song("后来", "music_2")});
  // Four calls give a count of 2: the second repeats a tick already set, and row 5 does not exist.
  download.HandleListCheck(kDownloading, 0, true);
  download.HandleListCheck(kDownloading, 0, true);
  download.HandleListCheck(kDownloading, 1, true);
  download.HandleListCheck(kDownloading, 5, true);
  EXPECT_EQ(download.checked_count(kDownloading), 2) << "a tick that does not change counts not";
  EXPECT_TRUE(List(kDownloading)->GetSongInfoVector()[0]->IsChecked());
  // 2 - 3 would be -1, and the count stops at 0.
  download.AdjustCheckedCount(kDownloading, -3);
  EXPECT_EQ(download.checked_count(kDownloading), 0);
}

TEST_F(MemoryDownloadDataTest, FindsSongsByRidAndLevel) {
  Add({Song("晴天", "music_1")}, 2);
  // Puts the song straight into the finished list, so both lookups have one hit and no ticks are
  // needed. Rid and level must both match, and an empty rid matches nothing.
  download.AddFinishedTask(Song("后来", "music_2"), 1);
  const struct {
    const char* rid;
    int level;
    bool downloaded;
    bool queued;
  } cases[] = {
      {"music_1", 2, false, true},
      {"music_1", 1, false, false},
      {"music_2", 1, true, false},
      {"music_2", 3, false, false},
      {"", 1, false, false},
  };
  for (const auto& c : cases) {
    CPlaySongInfo probe = Song("x", c.rid);
    // Null and -1 are the values that must remain after a miss. A queued hit gives row 0, as only
    // one song is in the downloading list.
    CSongInfoBase* task = nullptr;
    int row = -1;
    EXPECT_EQ(download.IsSongDownloaded(&probe, c.level, task), c.downloaded) << c.rid << c.level;
    EXPECT_EQ(task != nullptr, c.downloaded);
    EXPECT_EQ(download.IsSongQueued(&probe, c.level, row), c.queued) << c.rid << c.level;
    EXPECT_EQ(row, c.queued ? 0 : -1);
  }
  // Pairs of level and format; both lookups must give the same answer.
  const int formats[][2] = {{0, 1}, {1, 2}, {2, 6}, {3, 8}};
  for (const auto& f : formats) {
    EXPECT_EQ(download.GetFormatForLevel(f[0]), f[1]);
    EXPECT_EQ(download.GetRightFormat(f[0]), f[1]);
  }
}

TEST_F(MemoryDownloadDataTest, SavePathHistoryIsMostRecentFirstWithTheClearEntryLast) {
  std::vector<std::string> history;
  download.GetSavePathHistory(history);
  EXPECT_EQ(history, (std::vector<std::string>{"/songs/", kClearHistory}));

  // After "/c/" the order is /c/, /b/, /a/, /songs/. "/a" counts as the same folder as "/a/"
  // despite the missing slash, so it moves to the front in its new spelling and adds no entry.
  for (const char* folder : {"/a/", "/b/", "/c/", "/a"}) download.SetSavePath(folder);
  download.GetSavePathHistory(history);
  EXPECT_EQ(history, (std::vector<std::string>{"/a", "/c/", "/b/", "/songs/", kClearHistory}))
      << "choosing a folder again moves it to the front";
  EXPECT_EQ(download.GetSavePath(), "/a");

  // Three more folders would make seven. The history holds five, so the oldest two, /b/ and
  // /songs/, fall out, and the clear entry is not counted.
  for (const char* folder : {"/d/", "/e/", "/f/"}) download.SetSavePath(folder);
  download.GetSavePathHistory(history);
  EXPECT_EQ(history,
            (std::vector<std::string>{"/f/", "/e/", "/d/", "/a", "/c/", kClearHistory}));

  // The clear entry is part of the returned history, so it can arrive here as if it were a choice.
  // It and the empty path are refused, with one diagnostic each.
  download.SetSavePath(kClearHistory);
  download.SetSavePath("");
  EXPECT_EQ(download.GetSavePath(), "/f/") << "neither is a folder";
  EXPECT_EQ(host.diagnostics().size(), 2u);

  // Empties the history but keeps the folder in use.
  download.ClearSavePathHistory();
  download.GetSavePathHistory(history);
  EXPECT_EQ(history, std::vector<std::string>{kClearHistory});
  EXPECT_EQ(download.GetSavePath(), "/f/");
}

class ModuleSetTest : public testing::Test {
 protected:
  TestHost host;
};

TEST_F(ModuleSetTest, RegistersEveryModuleAndSeedsBothLists) {
  {
    // The inner block destroys the set before the last check, which expects its modules to be gone
    // from the registry.
    modules::ModuleSet set({host.temp_dir() + "stores", {host.temp_dir() + "music"}});
    set.RegisterAll(host.data());
    // The library finishes loading through the loop, so the loop has to be pumped before the
    // database and the modules are checked.
    ASSERT_TRUE(PumpUntil(host.loop(), [&] { return set.local_music().loaded(); }));
    EXPECT_TRUE(std::filesystem::exists(host.temp_dir() + "stores/library.db"));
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
    ASSERT_TRUE(set.download().GetSongList(kDownloaded, list));
    EXPECT_EQ(list->GetSongInfoVector().size(), 2u);
  }
  EXPECT_EQ(host.data().GetData("moddownload"), nullptr) << "the set takes its modules away";
}

TEST_F(ModuleSetTest, TheModulesMadeAgainOnTheSameDataFolderKeepTheirState) {
  modules::ModuleOptions options;
  options.data_folder = host.temp_dir() + "data-folder";
  {
    // The block ends the first set before the second one opens the same folder, so the state below
    // can only have come through that folder.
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

TEST_F(ModuleSetTest, TheChannelOpensOnTheSeededDownloadingList) {
  modules::ModuleSet set;
  set.RegisterAll(host.data());
  // Seeded before the channel is loaded and activated, so the downloading list has tasks when its
  // page is shown.
  set.SeedDemoTasks();
  host.LoadChannel()->Activate();
  ASSERT_TRUE(PumpUntil(host.loop(), [&] { return set.local_music().loaded(); }));
  EXPECT_EQ(host.RightPage(), "downloadingpanel") << "an empty library takes no page";

  // Lets the module announce its progress to the loaded pages; a message they could not read would
  // show up in the diagnostics.
  set.download().Tick();
  EXPECT_TRUE(host.diagnostics().empty()) << "the pages read every message of the module";
  // The channel goes while `set` and its modules are still alive, since `set` is destroyed at the
  // end of the scope.
  host.UnloadChannel();
}

}  // namespace
