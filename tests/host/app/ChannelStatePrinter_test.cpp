// What jxhost prints of the channel: one line per change, on the messages of
// the data modules and on the check once a second.
#include "ChannelStatePrinter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedDownloadData.h"
#include "ScriptedLocalMusicData.h"
#include "core/DataManager.h"
#include "core/MessageManager.h"
#include "datadef/SongInfoBase.h"
#include "frame/MainFrame.h"
#include "os/UiLoop.h"

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// The printer on a loop with a manual clock, beside scripted data modules
// and a main frame without a skin.
class ChannelStatePrinterTest : public testing::Test {
 protected:
  // The modules are registered before the printer is built, because it prints its two opening
  // lines from them straight away: the first test finds those lines without having sent a message
  // or run the loop.
  ChannelStatePrinterTest() {
    data_.Register("moddownload", &download_);
    data_.Register("modlocalmusicdata", &local_);
    printer_ = std::make_unique<ChannelStatePrinter>(
        loop_, messages_, data_, frame_,
        [this](const std::string& line) { printed_.push_back(line); });
  }
  // The printer goes first, while both modules are still registered, so it cannot outlive the
  // registrations it reads through. Unregistering then clears the names before the scripted
  // modules, which are plain members here, are destroyed.
  ~ChannelStatePrinterTest() override {
    printer_.reset();
    data_.Unregister("moddownload");
    data_.Unregister("modlocalmusicdata");
  }

  // Returns the lines printed since the last call and empties the list, so that each expectation
  // covers one step and not the whole test.
  Lines Take() { return std::exchange(printed_, {}); }
  void Send(const std::string& name, int id, JxLib::ArgumentList args) {
    messages_.SendObserverMessage(name, id, args);
  }

  os::UiLoop loop_{std::make_unique<os::ManualClock>()};
  CDataManager data_;
  CMessageManager messages_;
  CMainFrame frame_;
  ScriptedDownloadData download_;
  ScriptedLocalMusicData local_;
  Lines printed_;
  std::unique_ptr<ChannelStatePrinter> printer_;
};

TEST_F(ChannelStatePrinterTest, PrintsEachChangeOnceWhateverTheNumberOfMessages) {
  EXPECT_EQ(Take(), (Lines{"library: 0 songs in 0 groups", "page: (none)"}))
      << "everything once at the start";

  CSongInfoBase* task = download_.AddTask("正在下载", "晴天", "周杰伦",
                                                 kDownStateWaiting);
  task->SetRid("music_1");
  // Two different messages about the same new task are sent before the loop runs. A single line is
  // expected, because what counts is the changed state and not how many messages announced it.
  Send("moddownloadobserver", 5, {std::string("正在下载"), 0, 1, std::string()});
  Send("moddownloadobserver", 14, {0, 1});
  loop_.RunUntilIdle();
  EXPECT_EQ(Take(), Lines{"[正在下载] 晴天 - 周杰伦 (music_1): waiting 0%"});

  task->SetDownState(kDownStateDownloading);
  task->SetDownProgress(40);
  // 2048 bytes per second is 2048 / 1024 = 2, hence the 2.00KB/s in the expected line. The speed
  // appears with the downloading state, while the waiting line above has none.
  task->SetDownSpeed(2048);
  Send("moddownloadobserver", 10, {std::string("正在下载"), 0, 40, 0, 0});
  loop_.RunUntilIdle();
  EXPECT_EQ(Take(), Lines{"[正在下载] 晴天 - 周杰伦 (music_1): downloading 40% 2.00KB/s"});

  Send("moddownloadobserver", 10, {std::string("正在下载"), 0, 40, 0, 0});
  loop_.RunUntilIdle();
  EXPECT_EQ(Take(), Lines{}) << "nothing changed, nothing printed";

  // A removed task and a new song are picked up in one pass after a message from the music module
  // alone, so a message makes the printer look at more than its sender.
  download_.RemoveTaskAt("正在下载", 0);
  local_.AddSong(local_.AddGroup("/music"), "后来");
  Send("modlocalmusicobserver", 6, {});
  loop_.RunUntilIdle();
  EXPECT_EQ(Take(), (Lines{"[正在下载] 晴天 - 周杰伦 (music_1): gone",
                           "library: 1 songs in 1 groups"}));
}

TEST_F(ChannelStatePrinterTest, ChangesWithoutAMessageShowWithinASecond) {
  // Discards the opening lines, so that what follows comes from the timed check.
  Take();
  local_.SetWorkState(1);
  // The manual clock stops one millisecond short of the check. The next step reaches exactly 1000
  // ms, and the line must appear then.
  loop_.AdvanceBy(999ms);
  EXPECT_EQ(Take(), Lines{});
  loop_.AdvanceBy(1ms);
  EXPECT_EQ(Take(), Lines{"library: 0 songs in 0 groups, working"});
}

}  // namespace
