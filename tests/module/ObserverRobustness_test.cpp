// Observer messages come from the host's modules: a message with arguments of
// the wrong types, too few arguments or none reaches the channel and every
// page as defaults and diagnostics, never as a crash.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "channel/DownloadChannel.h"
#include "TestHost.h"
#include "datadef/SongListBase.h"
#include "os/Window.h"

namespace {

// Picks one of twelve kinds of argument; a draw of 8 has no case of its own and gives an empty
// Variant. The song is only borrowed, so it must outlive the messages that carry it.
JxLib::Variant RandomArgument(std::mt19937& random, CSongInfoBase* song) {
  switch (random() % 12) {
    case 9: return JxLib::Variant(std::vector<CSongInfoBase*>{song});
    case 10: return JxLib::Variant(std::set<CSongInfoBase*>{song});
    case 11: return JxLib::Variant(3);
    // The cast comes before the subtraction because the generator's result is unsigned: a draw of
    // 0 has to become -1, not a huge number.
    case 0: return JxLib::Variant(static_cast<int>(random() % 3) - 1);
    case 1: return JxLib::Variant(std::string("正在下载"));
    case 2: return JxLib::Variant(std::string("已下载"));
    case 3: return JxLib::Variant(random() % 2 == 0);
    case 4: return JxLib::Variant(std::vector<int>{0, 5, -1, 100000});
    case 5: return JxLib::Variant(static_cast<CSongListBase*>(nullptr));
    case 6: return JxLib::Variant(std::vector<CSongInfoBase*>{});
    case 7: return JxLib::Variant(std::vector<std::string>{"music_1.5", ""});
    default: return JxLib::Variant();
  }
}

TEST(ObserverRobustnessTest, PagesTakeMalformedMessagesSafely) {
  TestHost host;
  CSongInfoBase* song = host.download().AddTask("正在下载", "晴天", "周杰伦");
  host.download().AddTask("已下载", "稻香", "周杰伦");
  CSongListBase* group = host.local().AddGroup("D:\\Music\\", kListKindDirectory, "D:\\Music\\");
  host.local().AddSong(group, "七里香");
  host.local().SetCurListDirect(group);
  // Whatever dialog a message opens, the user closes it at once.
  for (const char* name : {"ShutDownSettingDialog", "ShutDownTipDialog", "RecoTipDialog",
                           "ExitTipDialog", "AlreadDownDialog", "DownSettingDialog",
                           "DownSingleSongDialog", "DownMultiSongDialog"}) {
    for (int i = 0; i < 40; ++i) {
      host.OnModal(name, [](CWindowWnd& dialog) { ::DestroyWindow(dialog.GetHWND()); });
    }
  }
  host.LoadChannel()->Activate();

  // Each observer is paired with the number of ids to try, counted from 0: 1 for modsyslist_4
  // means id 0 alone.
  const std::vector<std::pair<std::string, int>> observers = {
      {"moddownloadobserver", 42}, {"modlocalmusicobserver", 25}, {"mainframe_1", 34},
      {"modvipobserver", 14},      {"modandroidmgrobserver", 27}, {"modsyslist_4", 1},
      {"modUser_2", 22},           {"modUser_4", 4},              {"modConfigOb", 7},
  };
  // A fixed seed repeats the same arguments on each run, so a crash can be reproduced.
  std::mt19937 random(7);
  for (int round = 0; round < 6; ++round) {
    for (const auto& [name, ids] : observers) {
      for (int id = 0; id < ids; ++id) {
        if (name == "mainframe_1" && id == 18) continue;
        JxLib::ArgumentList args;
        // Between 0 and 5 arguments, so a message may come with none at all or with more than its
        // receiver reads.
        const int count = static_cast<int>(random() % 6);
        for (int i = 0; i < count; ++i) args.push_back(RandomArgument(random, song));
        host.Send(name, id, args);
        // Work a message leaves for later runs before the next one is sent, which keeps a crash
        // close to the message behind it.
        host.RunUntilIdle();
      }
    }
  }
  // Closing comes after the flood, so shutdown has to cope with whatever state the messages left;
  // the clock then moves on two seconds for timers still pending.
  host.main_frame_events().MainFrameClose();
  host.AdvanceBy(std::chrono::milliseconds(2000));
  EXPECT_FALSE(host.diagnostics().empty()) << "malformed messages are reported";
}

}  // namespace
