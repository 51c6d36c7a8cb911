// What a misbehaving server or disk does to the reference host's download
// module: each case ends with the right file in the save folder or with a
// failed task, its error reported and no part file; other tasks go on and
// the store stays readable.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tasks/DownloadingList.h"
#include "LoopbackDownloads.h"
#include "PumpUntil.h"
#include "TestHost.h"
#include "datadef/PlaySongInfo.h"
#include "datadef/SongListBase.h"
#include "ui/List.h"
#include "ui/ListElement.h"
#include "ui/RecordingCanvas.h"
#include "ui/TabLayout.h"

namespace {

namespace fs = std::filesystem;
using modules::CatalogueServer;

constexpr const char* kDownloading = "正在下载";
constexpr const char* kDownloaded = "已下载";
// "后来" at 128 kbps: 480,000 bytes.
constexpr const char* kRid = "music_1002";
constexpr const char* kResource = "music_1002_2.mp3";
constexpr int kMsgTaskError = 12;
constexpr int kFileError = 3;

// The error_code makes a folder that is missing or cannot be opened count as empty instead of
// throwing, which the save folder below a plain file relies on.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Not a test fixture itself, so that the table of faults can build a new one for each case while
// DiskFaultTest inherits it beside testing::Test. host_ is declared first because the downloads
// and the probe are made from it, and so it is also destroyed last.
class DownloadFaultsTest {
 public:
  DownloadFaultsTest() : observer_(host_.Probe("moddownloadobserver")) {}

  TestHost& host() { return host_; }
  LoopbackDownloads& downloads() { return downloads_; }
  MessageProbe& observer() { return observer_; }

  // The new task is taken to be the last row of the list. That row is the module's object, not the
  // local song, which ends with this call.
  CSongInfoBase* Add(const std::string& rid, const std::string& name) {
    CPlaySongInfo song;
    song.SetRid(rid);
    song.SetSongName(name);
    downloads_.module().AddDownloadTasksWithLevels({&song}, {}, {1}, "", false);
    return Rows(kDownloading).back();
  }

  // The list must be one the module knows, because the result is used without a null check.
  const std::vector<CSongInfoBase*>& Rows(const std::string& list) {
    CSongListBase* found = nullptr;
    downloads_.module().GetSongList(list, found);
    return found->GetSongInfoVector();
  }

  bool WaitUntilIdle() {
    return PumpUntil(host_.loop(), [&] { return downloads_.module().IsDownloadIdle() != 0; });
  }

 private:
  TestHost host_;
  LoopbackDownloads downloads_{host_};
  MessageProbe& observer_;
};

TEST(DownloadFaults, AMisbehavingServerGivesTheRightFileOrAFailedTaskWithoutAPart) {
  enum class End { kRightFile, kFailed };
  const struct {
    const char* name;
    std::function<void(CatalogueServer&)> fault;
    End end;
  } cases[] = {
      {"dropped connection", [](CatalogueServer& s) { s.DropAtByte(100000); }, End::kRightFile},
      {"ranges ignored after a drop",
       [](CatalogueServer& s) {
         // The retry is answered with the whole file, so its bytes must replace the first 100,000
         // and not follow them.
         s.SetIgnoreRanges(true);
         s.DropAtByte(100000);
       },
       End::kRightFile},
      {"file changed between attempts",
       [](CatalogueServer& s) {
         s.ChangeFileAtDrop(true);
         s.DropAtByte(100000);
       },
       End::kRightFile},
      {"file changed, If-Range ignored",
       [](CatalogueServer& s) {
         // The server continues with the range although the file is another one now, so the old
         // start and the new rest must not be joined.
         s.SetIgnoreIfRange(true);
         s.ChangeFileAtDrop(true);
         s.DropAtByte(100000);
       },
       End::kRightFile},
      {"503 once", [](CatalogueServer& s) { s.AnswerWithStatus(503, 1); }, End::kRightFile},
      {"404", [](CatalogueServer& s) { s.AnswerWithStatus(404, -1); }, End::kFailed},
      {"500 every time", [](CatalogueServer& s) { s.AnswerWithStatus(500, -1); }, End::kFailed},
      {"503 every time", [](CatalogueServer& s) { s.AnswerWithStatus(503, -1); }, End::kFailed},
      {"every body shorter than announced",
       [](CatalogueServer& s) { s.SetShortBodyAt(100000); }, End::kFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new host and server for each case, so that no fault or task carries over. The fault is set
    // before the task is added, as the transfer may start at once.
    DownloadFaultsTest test;
    c.fault(test.downloads().server());
    CSongInfoBase* task = test.Add(kRid, "后来");
    const std::string part = task->GetLocalRes()->GetPath() + ".part";
    ASSERT_TRUE(test.WaitUntilIdle());
    const std::string folder = test.downloads().save_folder();
    if (c.end == End::kRightFile) {
      ASSERT_EQ(test.Rows(kDownloaded).size(), 1u);
      const std::string path = test.Rows(kDownloaded)[0]->GetLocalRes()->GetPath();
      // Compared inside EXPECT_TRUE, so that a mismatch does not print two whole songs.
      EXPECT_TRUE(LoopbackDownloads::ReadFile(path) == test.downloads().ServedBytes(kResource))
          << "the file as the server has it now";
      // The finished file must be the folder's sole entry, which also rules out a leftover part.
      EXPECT_EQ(FilesIn(folder), std::vector<std::string>{fs::path(path).filename().string()});
      continue;
    }
    ASSERT_EQ(test.Rows(kDownloading).size(), 1u);
    EXPECT_EQ(task->GetDownState(), kDownStateFailed);
    EXPECT_EQ(test.observer().WithId(kMsgTaskError).size(), 1u);
    EXPECT_FALSE(fs::exists(part));
    EXPECT_TRUE(FilesIn(folder).empty()) << "no partial file";
  }
}

// A size-limited folder for the length of a test, when the test may mount
// one.
class SmallFolder {
 public:
  explicit SmallFolder(const std::string& path) : path_(path) {
    fs::create_directories(path_);
    if (::geteuid() != 0) {
      problem_ = "mounting a size-limited folder needs root";
      return;
    }
    // 256k is 262,144 bytes, less than the 480,000 of the song, so the disk fills up part way
    // through the transfer.
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=256k") != 0) {
      problem_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  SmallFolder(const SmallFolder&) = delete;
  SmallFolder& operator=(const SmallFolder&) = delete;
  ~SmallFolder() {
    // MNT_DETACH works even while files there are open; the folder goes at the end of the test
    // body, before the fixture and its download module.
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }

  const std::string& problem() const { return problem_; }

 private:
  std::string path_;
  std::string problem_;
  bool mounted_ = false;
};

// The save folder of the first task fails it; a second task, saved
// elsewhere, finishes.
class DiskFaultTest : public testing::Test, public DownloadFaultsTest {
 protected:
  void DownloadBothAndCheck(const std::string& bad_folder) {
    // The task keeps the folder that was set when it was added, so switching the path back right
    // after Add sends just the second task elsewhere.
    downloads().module().SetSavePath(bad_folder);
    CSongInfoBase* failing = Add(kRid, "后来");
    downloads().module().SetSavePath(downloads().save_folder());
    Add("music_1011", "Short");
    ASSERT_TRUE(WaitUntilIdle());

    EXPECT_EQ(failing->GetDownState(), kDownStateFailed);
    ASSERT_EQ(observer().WithId(kMsgTaskError).size(), 1u);
    EXPECT_EQ(observer().WithId(kMsgTaskError)[0].Arg<int>(1), 0) << "the failed task's row";
    EXPECT_EQ(observer().WithId(kMsgTaskError)[0].Arg<int>(2), kFileError);
    EXPECT_TRUE(FilesIn(bad_folder).empty()) << "no part file is left";
    ASSERT_EQ(Rows(kDownloaded).size(), 1u) << "the other task went on";
    EXPECT_EQ(LoopbackDownloads::ReadFile(Rows(kDownloaded)[0]->GetLocalRes()->GetPath()),
              downloads().ServedBytes("music_1011_2.mp3"));

    host().Find<CTabLayoutUI>("TabMainBody")->SelectItem("DownloadLayout");
    host().Find<CTabLayoutUI>("downloadrightwnd")->SelectItem("downloadingpanel");
    CDownloadingList list;
    auto* rows = host().Find<CListUI>("DownloadingList");
    auto* row = static_cast<CListElementUI*>(rows->GetItemAt(0));
    ASSERT_NE(row, nullptr);
    RecordingCanvas canvas;
    // Drawing into a RecordingCanvas lets the test look for the words that the row paints.
    list.DrawItem(canvas, rows->GetItemRect(0), row);
    EXPECT_NE(canvas.FindText("下载失败"), nullptr) << "the row shows the failure";

    // After the restart the rows are fetched anew, as the old pointers belong to the ended module;
    // the failed state has to come from the store.
    downloads().Restart();
    ASSERT_EQ(Rows(kDownloading).size(), 1u) << "the store reads back";
    EXPECT_EQ(Rows(kDownloading)[0]->GetDownState(), kDownStateFailed);
    EXPECT_EQ(Rows(kDownloaded).size(), 1u);
  }
};

TEST_F(DiskFaultTest, AnUnwritableSaveFolderFailsOnlyItsTask) {
  const std::string below_a_file = host().temp_dir() + "file";
  std::ofstream(below_a_file) << "not a folder";
  // A path that runs through a plain file cannot be created even by root, whereas root would pass
  // a mere permission check.
  DownloadBothAndCheck(below_a_file + "/songs/");
}

TEST_F(DiskFaultTest, AFullDiskFailsOnlyItsTaskAndFreesItsSpace) {
  const std::string small = host().temp_dir() + "small/";
  SmallFolder folder(small);
  if (!folder.problem().empty()) GTEST_SKIP() << folder.problem();
  DownloadBothAndCheck(small);
}

}  // namespace
