/*
 * Drives the module log functions against a temporary folder and compares two outputs of each
 * call: the line written to disk and the record handed to a listener. The fixture fixes the time
 * zone and the clock so that whole lines can be compared exactly. Folder, listener and diagnostic
 * handler are process-wide settings, so each test sets them up afresh and undoes them afterwards.
 */
#include "core/LogSink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "JxLib/Diagnostics.h"
#include "host/Log.h"
#include "os/UiLoop.h"

namespace {

namespace fs = std::filesystem;

class LogSinkTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    // Process id and test name keep parallel runs apart. The logs go one level deeper, into a
    // folder that does not exist yet, so the sink has to create it, and a name that climbs out
    // with ".." would still land inside folder_.
    folder_ = fs::temp_directory_path() /
              ("core-log-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    core::SetLogFolder((folder_ / "logs").string());
    core::SetLogListener([this](const core::LogRecord& record) { records_.push_back(record); });
    previous_ = JxLib::SetDiagnosticHandler(
        [this](const std::string& expression, const std::string&) {
          diagnostics_.push_back(expression);
        });
  }
  void TearDown() override {
    JxLib::SetDiagnosticHandler(previous_);
    // The listener and the diagnostic handler capture this fixture, so both are detached before it
    // is destroyed.
    core::SetLogListener(nullptr);
    core::SetLogFolder("");
    fs::remove_all(folder_);
  }

  // A file that is missing or cannot be opened reads as an empty string, so a failed write shows
  // up as a mismatch in the comparison.
  std::string ReadLog(const std::string& name) {
    std::ifstream file(folder_ / "logs" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  // 2025-12-22 10:40:00 UTC.
  os::UiLoop loop_{std::make_unique<os::ManualClock>(1766400000)};
  fs::path folder_;
  std::vector<core::LogRecord> records_;
  std::vector<std::string> diagnostics_;
  JxLib::DiagnosticHandler previous_;
};

TEST_F(LogSinkTest, WritesOneFormattedLinePerRecord) {
  WriteModuleLog("UIDownload.txt", 2, "CBaseDownloadList::CreateDownloadPage",
                 "Navigate URL:%s", "file:///pages/download.html");
  // The line break in this text is escaped to a backslash and an n in the file, which keeps one
  // record on one line, while the listener's record keeps the real line break.
  WriteModuleLog("UIDownload.txt", 1, "CDownloadingList::OnNetCheckResult",
                 "bConnect:%d, songsize=%d\nsecond line", 1, 12);

  EXPECT_EQ(ReadLog("UIDownload.txt"),
            "2025-12-22 10:40:00 [2] CBaseDownloadList::CreateDownloadPage: "
            "Navigate URL:file:///pages/download.html\n"
            "2025-12-22 10:40:00 [1] CDownloadingList::OnNetCheckResult: "
            "bConnect:1, songsize=12\\nsecond line\n");
  ASSERT_EQ(records_.size(), 2u);
  EXPECT_EQ(records_[0].file, "UIDownload.txt");
  EXPECT_EQ(records_[0].level, 2);
  EXPECT_EQ(records_[0].tag, "CBaseDownloadList::CreateDownloadPage");
  EXPECT_EQ(records_[1].text, "bConnect:1, songsize=12\nsecond line");
}

TEST_F(LogSinkTest, LongTextsAreNotCut) {
  // The formatted text is 5 + 5000 + 4 = 5009 characters long, and the trailing " end" would be
  // missing if formatting stopped at a smaller fixed buffer.
  const std::string path(5000, 'p');
  WriteModuleLog("DownloadCharge.txt", 0, "tag", "path=%s end", path.c_str());
  ASSERT_EQ(records_.size(), 1u);
  EXPECT_EQ(records_[0].text, "path=" + path + " end");
  EXPECT_NE(ReadLog("DownloadCharge.txt").find(path + " end\n"), std::string::npos);
}

TEST_F(LogSinkTest, NamesThatAreNoPlainFileNameGoToTheDefaultLog) {
  // Parent steps, both kinds of slash and the empty name are each rejected with one diagnostic,
  // yet the record itself is kept under the default file name.
  for (const char* name : {"../escape.txt", "sub/x.txt", "a\\b.txt", "..", ""}) {
    SCOPED_TRACE(name);
    // Clearing both lists makes the counts and index 0 below refer to the current name alone.
    records_.clear();
    diagnostics_.clear();
    WriteModuleLog(name, 0, "tag", "text");
    ASSERT_EQ(records_.size(), 1u);
    EXPECT_EQ(records_[0].file, "UIDownload.txt");
    EXPECT_EQ(diagnostics_.size(), 1u);
  }
  EXPECT_FALSE(fs::exists(folder_ / "escape.txt"));
  EXPECT_FALSE(fs::exists(folder_ / "logs" / "sub"));
}

TEST_F(LogSinkTest, StatisticsAreRecordsTaggedByActionOrFeature) {
  LogUserActMsg("RD_DOWNLOAD_MUSIC", "single", "extra", true);
  LogABActMsg("ENTRY_DOWNLOAD:PayAndDownload", "detail");
  LogFeatureMsg("LocalScan", "added=3");

  ASSERT_EQ(records_.size(), 3u);
  for (const core::LogRecord& record : records_) EXPECT_EQ(record.file, "Statistics.txt");
  EXPECT_EQ(records_[0].tag, "RD_DOWNLOAD_MUSIC");
  EXPECT_EQ(records_[1].tag, "ENTRY_DOWNLOAD:PayAndDownload");
  EXPECT_EQ(records_[2].tag, "LocalScan");
  EXPECT_NE(ReadLog("Statistics.txt").find("LocalScan: added=3\n"), std::string::npos);
}

TEST_F(LogSinkTest, OnlyTheOwnerReadsTheLogs) {
  fs::create_directories(folder_ / "logs");
  {
    // Creates an empty log and closes it at the end of the block, before its permissions are
    // widened to group and others.
    std::ofstream earlier(folder_ / "logs" / "Statistics.txt");
  }
  fs::permissions(folder_ / "logs" / "Statistics.txt", fs::perms::owner_read |
                      fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  WriteModuleLog("UIDownload.txt", 0, "tag", "text");
  LogFeatureMsg("LocalScan", "added=3");

  for (const char* name : {"UIDownload.txt", "Statistics.txt"}) {
    EXPECT_EQ(fs::status(folder_ / "logs" / name).permissions(),
              fs::perms::owner_read | fs::perms::owner_write)
        << name << ": a new log is made private, one left open by an earlier run is closed";
  }
  // Tightening the permissions must not cost the record: the existing file still receives the new
  // line.
  EXPECT_NE(ReadLog("Statistics.txt").find("added=3"), std::string::npos);
}

TEST_F(LogSinkTest, WithoutAFolderOnlyListenersHear) {
  core::SetLogFolder("");
  WriteModuleLog("UIDownload.txt", 0, "tag", "text");
  EXPECT_EQ(records_.size(), 1u);
  // SetUp deleted folder_ and only a write would create it again, so its absence shows that
  // nothing reached the disk.
  EXPECT_FALSE(fs::exists(folder_));
}

}  // namespace
