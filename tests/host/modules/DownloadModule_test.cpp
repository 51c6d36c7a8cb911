// The reference host's download module with its real engine and catalogue
// server: the messages of a batch in their order, the transfer limit,
// pausing, removing and deleting, failures, the lists and settings across a
// restart, and the queries the dialogs make.
#include "download/DownloadModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "LoopbackDownloads.h"
#include "PumpUntil.h"
#include "TestHost.h"
#include "datadef/PlaySongInfo.h"
#include "datadef/SongListBase.h"

namespace {

namespace fs = std::filesystem;
using modules::DownloadModule;
using Rows = std::vector<int>;
using SongSet = std::set<CSongInfoBase*>;

constexpr const char* kDownloading = "正在下载";
constexpr const char* kDownloaded = "已下载";
constexpr const char* kClearHistory = "清除历史记录";

class DownloadModuleTest : public testing::Test {
 protected:
  DownloadModule& module() { return downloads.module(); }

  CPlaySongInfo Song(const std::string& rid, const std::string& name = "歌",
                     const std::string& artist = "") {
    CPlaySongInfo song;
    song.SetRid(rid);
    song.SetSongName(name);
    song.SetArtist(artist);
    return song;
  }

  // Takes the songs by value, so the pointers handed over lead into this copy and are good for the
  // length of the call. The level is repeated once for each song, to give a level beside each
  // pointer.
  void Add(std::vector<CPlaySongInfo> songs, int level = 1) {
    IDownloadData::SongList pointers;
    for (CPlaySongInfo& song : songs) pointers.push_back(&song);
    module().AddDownloadTasksWithLevels(pointers, {}, std::vector<int>(songs.size(), level), "",
                                        false);
  }

  // Inside the fixture this hides the alias of the same name. It returns a reference and no copy,
  // so call it again after the loop has run: a row number or pointer taken earlier may no longer
  // fit.
  const std::vector<CSongInfoBase*>& Rows(const std::string& list) {
    CSongListBase* found = nullptr;
    module().GetSongList(list, found);
    return found->GetSongInfoVector();
  }

  bool WaitForDownloaded(size_t count) {
    return PumpUntil(host.loop(), [&] { return Rows(kDownloaded).size() == count; });
  }

  std::vector<int> Ids() {
    std::vector<int> ids;
    for (const ProbedMessage& message : observer.messages()) ids.push_back(message.id);
    return ids;
  }

  // The order matters: downloads and observer are built from host, and the probe is in place
  // before a test adds its first task.
  TestHost host;
  LoopbackDownloads downloads{host};
  MessageProbe& observer = host.Probe("moddownloadobserver");
};

TEST_F(DownloadModuleTest, ABatchIsReportedInOrderAndEndsOnce) {
  Add({Song("music_1002", "后来", "刘若英"), Song("music_1003", "平凡之路", "朴树"),
       Song("music_1011", "Short")});
  ASSERT_TRUE(WaitForDownloaded(3));
  const std::vector<int> ids = Ids();
  ASSERT_GE(ids.size(), 7u);
  // Three inserts (5), three starts (8), then one message with the counts (14): the three tasks
  // start together and the counts are told once for them.
  EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 7),
            (std::vector<int>{5, 5, 5, 8, 8, 8, 14}))
      << "inserted, started, counted";
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 16), 3);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 19), 1) << "one end for the batch";
  EXPECT_EQ(std::vector<int>(ids.end() - 3, ids.end()), (std::vector<int>{16, 14, 19}));
  // Stopping one short keeps ids[i + 1] in range; a move as the very last message is ruled out by
  // the check of the ending above.
  for (size_t i = 0; i + 1 < ids.size(); ++i) {
    if (ids[i] != 16) continue;
    EXPECT_EQ(ids[i + 1], 14) << "the counts follow each move";
  }
  const ProbedMessage& end = observer.messages().back();
  const std::vector<CSongInfoBase*>& done = Rows(kDownloaded);
  // The sets hold pointers, so this asks for the very task objects now in the finished list, not
  // for equal songs. Argument 2 holds the failed ones.
  EXPECT_EQ(end.Arg<SongSet>(1), SongSet(done.begin(), done.end()));
  EXPECT_TRUE(end.Arg<SongSet>(2).empty());
  for (const ProbedMessage& moved : observer.WithId(download_events::TasksMoved.id)) {
    EXPECT_EQ(moved.Text(0), kDownloading);
    EXPECT_EQ(moved.Text(2), kDownloaded);
  }

  for (CSongInfoBase* task : done) {
    EXPECT_EQ(task->GetDownState(), 0);
    EXPECT_EQ(task->GetDownProgress(), 100);
    EXPECT_NE(task->GetFinishTime(), JxLib::DateTime());
    const std::string& path = task->GetLocalRes()->GetPath();
    // The save folder ends in a slash, so its parent_path is the folder itself: for /x/songs/ it
    // is /x/songs, the same as for /x/songs/a.mp3.
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(downloads.save_folder()).parent_path());
    EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(path)), task->GetLocalRes()->GetFileSize());
  }
  EXPECT_TRUE(fs::exists(downloads.save_folder() + "刘若英 - 后来.mp3"));
  EXPECT_EQ(LoopbackDownloads::ReadFile(downloads.save_folder() + "Short.mp3"),
            downloads.ServedBytes("music_1011_2.mp3"));
  EXPECT_TRUE(module().IsDownloadIdle());
}

TEST_F(DownloadModuleTest, EachSongFetchesTheFileClosestToTheAskedLevel) {
  const struct {
    const char* rid;
    int level;
    const char* resource;  // "" when the song has nothing for the level
  } cases[] = {
      {"music_1004", 0, "music_1004_1.wma"},
      {"music_1002", 3, "music_1002_6.mp3"},  // no lossless: the best below
      {"music_1005", 3, "music_1005_8.ape"},
      {"music_1007", 1, "music_1007_7.m4a"},  // the cloud song's AAC
      {"music_1012", 4, "music_1012_15.mkv"},
      {"music_1012", 1, ""},  // an MV only: no music file
  };
  for (const auto& c : cases) {
    // The name carries the level, so the two tasks for music_1012 do not share a file name.
    Add({Song(c.rid, std::string(c.rid) + "-" + std::to_string(c.level))}, c.level);
  }
  ASSERT_TRUE(PumpUntil(host.loop(), [&] { return module().IsDownloadIdle() != 0; }));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rid) + " level " + std::to_string(c.level));
    CSongInfoBase* probe = nullptr;
    CPlaySongInfo song = Song(c.rid);
    // A failed task stays in the downloading list, where it is found by rid and level; the other
    // task of music_1012, at level 4, has moved on and does not match.
    if (*c.resource == '\0') {
      int row = -1;
      ASSERT_TRUE(module().IsSongQueued(&song, c.level, row));
      EXPECT_EQ(Rows(kDownloading)[row]->GetDownState(), kDownStateFailed);
      continue;
    }
    ASSERT_TRUE(module().IsSongDownloaded(&song, c.level, probe));
    const std::string path = probe->GetLocalRes()->GetPath();
    EXPECT_EQ(fs::path(path).extension(), fs::path(c.resource).extension());
    EXPECT_EQ(LoopbackDownloads::ReadFile(path), downloads.ServedBytes(c.resource));
  }
}

TEST_F(DownloadModuleTest, NoMoreThanTheLimitRunAtOnce) {
  module().SetMaxTransfers(2);
  // Slowed down so that transfers overlap; quick ones might end before a second begins.
  downloads.server().SetSpeedLimit(2000000);
  Add({Song("music_1002", "a"), Song("music_1003", "b"), Song("music_1004", "c"),
       Song("music_1011", "d")});
  ASSERT_TRUE(WaitForDownloaded(4));
  int most = 0;
  for (const ProbedMessage& counts : observer.WithId(download_events::DownloadingCountChanged.id)) {
    most = std::max(most, counts.Arg<int>(0));
  }
  // More than 2 would break the limit, and fewer would mean that the tasks ran one after another
  // and the limit was not tried.
  EXPECT_EQ(most, 2);
  EXPECT_EQ(observer.WithId(download_events::AllTasksFinished.id).size(), 1u) << "the next task starts before the batch could end";
}

TEST_F(DownloadModuleTest, APausedTaskKeepsItsPartAndResumesFromIt) {
  downloads.server().SetSpeedLimit(150000);
  Add({Song("music_1002", "后来")});
  CSongInfoBase* task = Rows(kDownloading)[0];
  // Enough must have arrived for the resume to start past byte 0.
  ASSERT_TRUE(PumpUntil(host.loop(), [&] { return task->GetDownProgress() >= 10; }));
  observer.Clear();
  module().PauseTasks({0});
  EXPECT_EQ(task->GetDownState(), kDownStatePaused);
  // The loop has not run since PauseTasks, so both messages are sent within the call.
  EXPECT_EQ(Ids(), (std::vector<int>{download_events::TasksStateChanged.id,
                                     download_events::DownloadingCountChanged.id}));
  const std::string part = task->GetLocalRes()->GetPath() + ".part";
  // The part may reach the disk after the pause itself, hence the wait.
  ASSERT_TRUE(PumpUntil(host.loop(), [&] { return fs::exists(part) && fs::file_size(part) > 0; }));

  downloads.server().SetSpeedLimit(0);
  module().StartTasks({0}, kDownloading);
  ASSERT_TRUE(WaitForDownloaded(1));
  const std::vector<std::string> ranges = downloads.server().SeenRanges();
  // Two requests in all: the first without a range, the second from where the part ends. A range
  // of bytes=0- would fetch the song again from the start.
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0], "");
  EXPECT_EQ(ranges[1].rfind("bytes=", 0), 0u) << "the second request resumes";
  EXPECT_NE(ranges[1], "bytes=0-");
  EXPECT_EQ(LoopbackDownloads::ReadFile(Rows(kDownloaded)[0]->GetLocalRes()->GetPath()),
            downloads.ServedBytes("music_1002_2.mp3"));
  EXPECT_FALSE(fs::exists(part));
}

TEST_F(DownloadModuleTest, RemovedAndFailedTasksLeaveNoPartFile) {
  downloads.server().SetSpeedLimit(100000);
  Add({Song("music_1002", "后来"), Song("music_none", "不在曲库")});
  CSongInfoBase* running = Rows(kDownloading)[0];
  CSongInfoBase* failed = Rows(kDownloading)[1];
  const std::string part = running->GetLocalRes()->GetPath() + ".part";
  ASSERT_TRUE(PumpUntil(host.loop(), [&] { return fs::exists(part) && running->GetDownProgress() > 0; }));
  EXPECT_EQ(failed->GetDownState(), kDownStateFailed) << "a song the catalogue lacks";
  ASSERT_EQ(observer.WithId(download_events::TaskError.id).size(), 1u);
  EXPECT_EQ(observer.WithId(download_events::TaskError.id)[0].Arg<int>(1), 1) << "its row";
  EXPECT_NE(observer.WithId(download_events::TaskError.id)[0].Arg<int>(2), 4) << "not the daily limit";

  observer.Clear();
  module().RemoveTasks(kDownloading, {0});
  EXPECT_TRUE(PumpUntil(host.loop(), [&] { return !fs::exists(part); }));
  EXPECT_EQ(Rows(kDownloading), std::vector<CSongInfoBase*>{failed});
  ASSERT_EQ(observer.WithId(download_events::AllTasksFinished.id).size(), 1u) << "nothing runs or waits: the batch ends";
  // The removed task appears in neither set: the failed one is in the second, and the first, for
  // finished tasks, is empty.
  EXPECT_EQ(observer.WithId(download_events::AllTasksFinished.id)[0].Arg<SongSet>(2), SongSet{failed});
  EXPECT_TRUE(observer.WithId(download_events::AllTasksFinished.id)[0].Arg<SongSet>(1).empty());
  EXPECT_TRUE(fs::is_empty(downloads.save_folder()));
}

TEST_F(DownloadModuleTest, ARemovalRightBeforeTheModuleEndsStillTakesThePartFile) {
  downloads.server().SetSpeedLimit(100000);
  Add({Song("music_1002", "后来")});
  CSongInfoBase* running = Rows(kDownloading)[0];
  const std::string part = running->GetLocalRes()->GetPath() + ".part";
  ASSERT_TRUE(PumpUntil(host.loop(), [&] { return fs::exists(part) && running->GetDownProgress() > 0; }));
  module().RemoveTasks(kDownloading, {0});
  // The test does not run the loop between the removal and the restart, so the deletion cannot
  // rest on a later message; it has to be done by the time the old module is gone.
  downloads.Restart();
  EXPECT_FALSE(fs::exists(part));
  EXPECT_TRUE(Rows(kDownloading).empty());
}

TEST_F(DownloadModuleTest, DeletingWithFilesDeletesOnlyThoseTasksFiles) {
  Add({Song("music_1011", "一"), Song("music_1011", "二")});
  ASSERT_TRUE(WaitForDownloaded(2));
  const std::string first = Rows(kDownloaded)[0]->GetLocalRes()->GetPath();
  const std::string second = Rows(kDownloaded)[1]->GetLocalRes()->GetPath();
  const std::string foreign = downloads.save_folder() + "别人的.mp3";
  std::ofstream(foreign) << "x";
  // Row 9 does not exist and is passed over, while row 0 is still deleted.
  module().DeleteTasksWithFiles(kDownloaded, {0, 9}, 0);
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::exists(second));
  EXPECT_TRUE(fs::exists(foreign));
  ASSERT_EQ(Rows(kDownloaded).size(), 1u);
  EXPECT_EQ(Rows(kDownloaded)[0]->GetLocalRes()->GetPath(), second);

  module().RemoveTasks(kDownloaded, {0});
  EXPECT_TRUE(fs::exists(second)) << "removing a task keeps its file";
}

TEST_F(DownloadModuleTest, ARestartKeepsTheListsAndSettings) {
  Add({Song("music_1011", "完成")});
  ASSERT_TRUE(WaitForDownloaded(1));
  downloads.server().SetSpeedLimit(100000);
  Add({Song("music_1002", "暂停"), Song("music_1003", "进行")});
  ASSERT_TRUE(PumpUntil(host.loop(), [&] { return Rows(kDownloading)[1]->GetDownProgress() > 0; }));
  module().PauseTasks({0});
  module().SetSavePath("/新文件夹/");
  module().SetMaxTransfers(2);
  const std::string finished_path = Rows(kDownloaded)[0]->GetLocalRes()->GetPath();

  downloads.Restart();
  ASSERT_EQ(Rows(kDownloaded).size(), 1u);
  EXPECT_EQ(Rows(kDownloaded)[0]->GetLocalRes()->GetPath(), finished_path);
  EXPECT_EQ(Rows(kDownloaded)[0]->GetSongName(), "完成");
  EXPECT_EQ(Rows(kDownloaded)[0]->GetParent()->GetName(), kDownloaded);
  ASSERT_EQ(Rows(kDownloading).size(), 2u);
  EXPECT_EQ(Rows(kDownloading)[0]->GetDownState(), kDownStatePaused);
  EXPECT_EQ(Rows(kDownloading)[1]->GetDownState(), kDownStateWaiting)
      << "a task that was running comes back waiting";
  EXPECT_EQ(module().GetSavePath(), "/新文件夹/");
  std::vector<std::string> history;
  module().GetSavePathHistory(history);
  EXPECT_EQ(history,
            (std::vector<std::string>{"/新文件夹/", downloads.save_folder(), kClearHistory}));
  EXPECT_EQ(module().max_transfers(), 2);

  // The limit is lifted after the states have been looked at; nothing calls StartTasks.
  downloads.server().SetSpeedLimit(0);
  ASSERT_TRUE(WaitForDownloaded(2)) << "the waiting task carries on by itself";
  EXPECT_EQ(downloads.server().SeenRanges().back().rfind("bytes=", 0), 0u)
      << "from the bytes it had";
  EXPECT_EQ(LoopbackDownloads::ReadFile(Rows(kDownloaded)[1]->GetLocalRes()->GetPath()),
            downloads.ServedBytes("music_1003_2.mp3"));
}

TEST_F(DownloadModuleTest, SavePathHistoryIsMostRecentFirstWithTheClearEntryLast) {
  const std::string start = downloads.save_folder();
  // The last choice, /a, differs from the earlier /a/ by its slash alone and counts as the same
  // folder: the old entry goes and the new spelling leads.
  for (const char* folder : {"/a/", "/b/", "/c/", "/a"}) module().SetSavePath(folder);
  std::vector<std::string> history;
  module().GetSavePathHistory(history);
  EXPECT_EQ(history, (std::vector<std::string>{"/a", "/c/", "/b/", start, kClearHistory}))
      << "choosing a folder again moves it to the front";
  // The history keeps five folders. With /d/ and /e/ there would be six, so the oldest, the
  // starting folder, falls out; the clear entry does not count.
  for (const char* folder : {"/d/", "/e/"}) module().SetSavePath(folder);
  module().GetSavePathHistory(history);
  EXPECT_EQ(history, (std::vector<std::string>{"/e/", "/d/", "/a", "/c/", "/b/", kClearHistory}));

  // Each of the two is refused with one diagnostic and leaves the path as it was.
  module().SetSavePath(kClearHistory);
  module().SetSavePath("");
  EXPECT_EQ(module().GetSavePath(), "/e/") << "neither is a folder";
  EXPECT_EQ(host.diagnostics().size(), 2u);
  module().ClearSavePathHistory();
  module().GetSavePathHistory(history);
  EXPECT_EQ(history, std::vector<std::string>{kClearHistory});

  // A line break inside a folder name must not split the entry in two when the history is stored
  // and read back.
  module().SetSavePath("/带\n换行/");
  downloads.Restart();
  module().GetSavePathHistory(history);
  EXPECT_EQ(history, (std::vector<std::string>{"/带\n换行/", kClearHistory}));
  // The temporary store writes into the module's database and is closed at the end of the
  // statement, before the restart reads the setting. Text that cannot be read as a history is
  // dropped with a diagnostic, the third after the two refusals.
  modules::TaskStore(downloads.options().data_folder + "downloads.db")
      .SetSetting("history", "{damaged");
  downloads.Restart();
  module().GetSavePathHistory(history);
  EXPECT_EQ(history, std::vector<std::string>{kClearHistory}) << "a damaged setting is dropped";
  EXPECT_EQ(host.diagnostics().size(), 3u);
}

TEST_F(DownloadModuleTest, FindsSongsByRidAndLevel) {
  Add({Song("music_1011", "Short")}, 1);
  ASSERT_TRUE(WaitForDownloaded(1));
  downloads.server().SetSpeedLimit(20000);
  Add({Song("music_1002", "后来")}, 2);
  // Rid and level must both match: music_1002 is queued at level 2, so asking for level 1 finds
  // nothing, and the finished music_1011 is not found at level 3. An empty rid matches no task.
  const struct {
    const char* rid;
    int level;
    bool downloaded;
    bool queued;
  } cases[] = {
      {"music_1002", 2, false, true}, {"music_1002", 1, false, false},
      {"music_1011", 1, true, false}, {"music_1011", 3, false, false},
      {"", 1, false, false},
  };
  for (const auto& c : cases) {
    CPlaySongInfo probe = Song(c.rid);
    CSongInfoBase* task = nullptr;
    int row = -1;
    EXPECT_EQ(module().IsSongDownloaded(&probe, c.level, task), c.downloaded) << c.rid << c.level;
    EXPECT_EQ(task != nullptr, c.downloaded);
    EXPECT_EQ(module().IsSongQueued(&probe, c.level, row), c.queued) << c.rid << c.level;
    EXPECT_EQ(row, c.queued ? 0 : -1);
  }
  // The file is looked for when the question is asked, so a deletion behind the module's back
  // shows at once.
  fs::remove(Rows(kDownloaded)[0]->GetLocalRes()->GetPath());
  CPlaySongInfo probe = Song("music_1011");
  CSongInfoBase* task = nullptr;
  EXPECT_FALSE(module().IsSongDownloaded(&probe, 1, task)) << "its file was deleted";
}

TEST_F(DownloadModuleTest, ResourcesAreAnsweredLaterFromTheCatalogue) {
  CPlaySongInfo song = Song("music_1003");
  CPlaySongInfo cloud = Song("music_1007");
  CPlaySongInfo unknown = Song("music_none");
  // The songs are filled in place through these pointers when the loop runs, so they have to live
  // until then.
  module().RequestSongListRes({&song, &cloud, &unknown}, 0);
  EXPECT_TRUE(observer.messages().empty()) << "the answer is posted";
  host.RunUntilIdle();
  ASSERT_EQ(observer.WithId(download_events::SongResReady.id).size(), 1u);
  // One message answers the whole request; the song the catalogue lacks is left out of it.
  EXPECT_EQ(observer.WithId(download_events::SongResReady.id)[0].Arg<std::vector<CSongInfoBase*>>(0),
            (std::vector<CSongInfoBase*>{&song, &cloud}));
  QualityFormatInfo info;
  ASSERT_NE(song.GetNetResSet(), nullptr);
  EXPECT_FALSE(song.GetNetResSet()->FindFormat(module().GetFormatForLevel(0), info));
  ASSERT_TRUE(song.GetNetResSet()->FindFormat(module().GetFormatForLevel(2), info));
  EXPECT_EQ(info.bitrate, 320);
  // 28 seconds at 320 kbps are 1,120,000 bytes. An MP3 frame of that rate at 48 kHz takes 960
  // bytes, and 1,166 whole frames make 1,119,360.
  EXPECT_EQ(info.size, 1119360u) << "whole MP3 frames of 28 seconds at 320 kbps";
  ASSERT_NE(cloud.GetAAC(), nullptr);
  EXPECT_TRUE(cloud.IsCloudSong());
  EXPECT_EQ(unknown.GetNetResSet(), nullptr);
}

TEST_F(DownloadModuleTest, FileNamesStayInTheSaveFolderAndFitTheFileSystem) {
  downloads.server().SetSpeedLimit(20000);
  const std::string folder = downloads.save_folder();
  // Separators and the colon become underscores and leading dots go: ../../etc/passwd turns into
  // _.._etc_passwd, which no longer climbs out of the folder. A name of two dots leaves nothing,
  // so a fixed name is used. An artist, if there is one, goes in front, and a name already queued
  // gets a number.
  const struct {
    const char* name;
    const char* artist;
    std::string file;
  } cases[] = {
      {"../../etc/passwd", "", "_.._etc_passwd.mp3"},
      {"Back\\In", "AC/DC:", "AC_DC_ - Back_In.mp3"},
      {"..", "", "未命名.mp3"},
      {"后来", "刘若英", "刘若英 - 后来.mp3"},
      {"后来", "刘若英", "刘若英 - 后来 (1).mp3"},  // queued twice: its own part file
  };
  for (const auto& c : cases) {
    Add({Song("music_1002", c.name, c.artist)});
    EXPECT_EQ(Rows(kDownloading).back()->GetLocalRes()->GetPath(), folder + c.file) << c.name;
  }
  // 303 bytes of name, as 长 takes three in UTF-8, are more than the 255 that Linux file systems
  // commonly allow. The limit of 210 leaves room for additions such as .part, and the cut must
  // spare the extension.
  Add({Song("music_1008", std::string(300, 'x') + "长")});
  const std::string name = fs::path(Rows(kDownloading).back()->GetLocalRes()->GetPath()).filename();
  EXPECT_LE(name.size(), 210u);
  EXPECT_EQ(name.substr(name.size() - 4), ".mp3");
}

TEST_F(DownloadModuleTest, SortingAListByTheSameKeyAgainReversesIt) {
  Add({Song("music_1002", "后来", "A"), Song("music_1003", "平凡之路", "B"),
       Song("music_1011", "Short", "C")});
  ASSERT_TRUE(WaitForDownloaded(3));
  using Names = std::vector<std::string>;
  // Key 0 orders by song name and key 1 by artist. The direction is remembered for each list:
  // steps 1 to 3 flip key 0 to and fro, and step 4 changes the key and so starts ascending. Step 6
  // sorts the other list and moves nothing here; step 7 then reverses step 5 as if step 6 had not
  // happened, and step 8 starts key 0 ascending again.
  const struct {
    const char* list;
    int key;
    Names expected;  // of "已下载"
  } steps[] = {
      {kDownloaded, 0, {"Short", "后来", "平凡之路"}},
      {kDownloaded, 0, {"平凡之路", "后来", "Short"}},
      {kDownloaded, 0, {"Short", "后来", "平凡之路"}},
      {kDownloaded, 1, {"后来", "平凡之路", "Short"}},
      {kDownloaded, 1, {"Short", "平凡之路", "后来"}},
      {kDownloading, 1, {"Short", "平凡之路", "后来"}},
      {kDownloaded, 1, {"后来", "平凡之路", "Short"}},
      {kDownloaded, 0, {"Short", "后来", "平凡之路"}},
  };
  int step = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE("step " + std::to_string(++step));
    module().SortSongList(s.list, s.key);
    Names names;
    for (CSongInfoBase* task : Rows(kDownloaded)) names.push_back(task->GetSongName());
    EXPECT_EQ(names, s.expected) << "another list's sort leaves this list's direction alone";
  }
}

TEST_F(DownloadModuleTest, CopyToPhoneNeedsAConnectedPhone) {
  CPlaySongInfo song = Song("music_1011", "Short");
  int out = 0;
  EXPECT_FALSE(module().DownloadToPhone({&song}, 1, "", out, ""));
  EXPECT_EQ(out, -1);
  EXPECT_TRUE(Rows(kDownloading).empty());

  // State 1 makes the same call succeed, and the file then goes to the phone folder.
  host.phone().state = 1;
  EXPECT_TRUE(module().DownloadToPhone({&song}, 1, "", out, ""));
  ASSERT_TRUE(WaitForDownloaded(1));
  EXPECT_TRUE(fs::exists(downloads.options().phone_folder + "Short.mp3"));
}

}  // namespace
