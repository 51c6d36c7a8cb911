// Downloads end to end on the reference host's real download module: the
// channel and its dialogs in the test host, the module's engine fetching
// from its loopback catalogue server, files landing on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "IChannel.h"
#include "LoopbackDownloads.h"
#include "PumpUntil.h"
#include "TestHost.h"
#include "datadef/PlaySongInfo.h"
#include "datadef/SongListBase.h"
#include "jxlib/UrlEncode.h"
#include "os/Window.h"
#include "ui/List.h"

namespace {

namespace fs = std::filesystem;


// The members are built in declaration order, so `downloads` can take the finished `host`, and the
// channel is activated only once both exist. A test queues work through the module or the dialog,
// pumps the host's loop until the finished list fills, then unloads the channel while the module
// is still there.
class EndToEndDownloadTest : public testing::Test {
 protected:
  EndToEndDownloadTest() {
    fs::create_directories(downloads.save_folder());
    host.LoadChannel()->Activate();
  }

  CListUI* Finished() { return host.Find<CListUI>("RecentDownedList"); }
  // `row` counts from zero. The task stays null when the module sets none, so check it before use
  // where the row may be absent.
  CSongInfoBase* FinishedTask(int row) {
    CSongInfoBase* task = nullptr;
    downloads.module().FindTask("已下载", row, task);
    return task;
  }
  // The list is looked up on each pass because it may not exist yet. The count must match exactly:
  // waiting for 1 while the list holds 2 never succeeds.
  bool WaitForFinished(int rows) {
    return PumpUntil(host.loop(), [&] { return Finished() && Finished()->GetCount() == rows; });
  }
  // Each song is paired with a level at the same position. Level 1 is the one whose bytes are
  // compared with the served `_2.mp3` file.
  void Add(const std::string& rid, const std::string& name) {
    CPlaySongInfo song;
    song.SetRid(rid);
    song.SetSongName(name);
    downloads.module().AddDownloadTasks({&song}, {1}, "", false);
  }

  TestHost host;
  LoopbackDownloads downloads{host};
};

TEST_F(EndToEndDownloadTest, ASongFromTheSingleSongDialogLandsInTheFinishedList) {
  bool shown = false;
  // The handler must be set before `DownloadSongs`, which opens the dialog before it returns.
  // `shown` is set first because a failed ASSERT in the lambda leaves only the lambda.
  host.OnModal("DownSingleSongDialog", [&](CWindowWnd&) {
    shown = true;
    ScriptedHtmlView* page = host.html().last();
    ASSERT_NE(page, nullptr);
    // The page lists the formats the catalogue answered for the song.
    host.RunUntilIdle();
    EXPECT_NE(page->Call("DGetMusicListInfo").find("超品音质"), std::string::npos);
    // The page passes a song as tab-separated fields. Three tabs between the id and the format
    // name leave two fields empty, and encoding the whole text keeps tabs and Chinese characters
    // intact in the query.
    const std::string item = UrlEncode::Encode(std::string("晴天\t周杰伦\t叶惠美\tmusic_1001") +
                                               "\t\t\t" + "高品音质");
    page->Call("DDownload?n=1&pos=" + UrlEncode::Encode(downloads.save_folder()) + "&s1=" + item);
  });
  CSongInfoBase* song = host.download().NewSong("晴天", "周杰伦", "music_1001");
  host.download_events().DownloadSongs(std::vector<CSongInfoBase*>{song}, 0, std::string());
  ASSERT_TRUE(shown);
  EXPECT_EQ(host.RightPage(), "downloadingpanel");

  ASSERT_TRUE(WaitForFinished(1));
  EXPECT_EQ(host.Find("btn_Downloaded")->GetText(), "已下载(1)");
  CSongInfoBase* task = FinishedTask(0);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->GetSongName(), "晴天");
  EXPECT_EQ(task->GetDownLevel(), 1);
  const std::string path = task->GetLocalRes()->GetPath();
  EXPECT_EQ(path, downloads.save_folder() + "周杰伦 - 晴天.mp3");
  EXPECT_EQ(LoopbackDownloads::ReadFile(path), downloads.ServedBytes("music_1001_2.mp3"))
      << "the high quality file, byte for byte";
  EXPECT_EQ(downloads.module().GetSavePath(), downloads.save_folder());
  host.UnloadChannel();
}

TEST_F(EndToEndDownloadTest, ATransferKilledAtAByteResumesFromIt) {
  // Set before the task is added, so that the first transfer is the one cut. Byte offsets start at
  // 0: with bytes 0 to 149999 on disk, the next one wanted is 150000.
  downloads.server().DropAtByte(150000);
  Add("music_1002", "后来");
  ASSERT_TRUE(WaitForFinished(1));
  EXPECT_EQ(downloads.server().SeenRanges(), (std::vector<std::string>{"", "bytes=150000-"}))
      << "the second request asked for the rest only";
  EXPECT_EQ(LoopbackDownloads::ReadFile(FinishedTask(0)->GetLocalRes()->GetPath()),
            downloads.ServedBytes("music_1002_2.mp3"));
  host.UnloadChannel();
}

TEST_F(EndToEndDownloadTest, ARestartKeepsTheListsAndTheSettings) {
  Add("music_1011", "Short");
  ASSERT_TRUE(WaitForFinished(1));
  // The limit comes after the first song has finished and before the second starts, so that the
  // second is still under way when it is paused.
  downloads.server().SetSpeedLimit(50000);
  Add("music_1002", "后来");
  downloads.module().PauseTasks({0});
  const std::string other = host.temp_dir() + "其他/";
  downloads.module().SetSavePath(other);
  downloads.module().SetMaxTransfers(1);
  host.UnloadChannel();

  // The channel is unloaded before the module restarts and loaded again after it, so its pages
  // fill from what the module has stored.
  downloads.Restart();
  host.LoadChannel()->Activate();
  EXPECT_EQ(Finished()->GetCount(), 1);
  EXPECT_EQ(host.Find<CListUI>("DownloadingList")->GetCount(), 1);
  EXPECT_EQ(host.Find("btn_Downloaded")->GetText(), "已下载(1)");
  EXPECT_TRUE(fs::exists(FinishedTask(0)->GetLocalRes()->GetPath()));
  EXPECT_EQ(downloads.module().GetSavePath(), other);
  std::vector<std::string> history;
  downloads.module().GetSavePathHistory(history);
  ASSERT_FALSE(history.empty());
  EXPECT_EQ(history.front(), other);
  EXPECT_EQ(downloads.module().max_transfers(), 1);
  CSongInfoBase* paused = nullptr;
  ASSERT_TRUE(downloads.module().FindTask("正在下载", 0, paused));
  EXPECT_EQ(paused->GetDownState(), kDownStatePaused);
  host.UnloadChannel();
}

}  // namespace
