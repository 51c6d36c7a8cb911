// One download end to end, as a user of the player lives it: the request
// opens the native dialog, the user starts the download, the task appears in
// the downloading list and progresses, moves to the downloaded list, and the
// finish tip sums the batch up. The reference host's download module does the
// transfer from its loopback catalogue server; everything else is the module
// in the test host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channel/DownloadChannel.h"
#include "DownloadChannelTestApi.h"
#include "notices/FinishTipDialog.h"
#include "LoopbackDownloads.h"
#include "PumpUntil.h"
#include "TestHost.h"
#include "ui/JxMessageBox.h"
#include "ui/List.h"
#include "ui/Text.h"

namespace {

TEST(DownloadJourneyTest, RequestToFinishTip) {
  TestHost host;
  LoopbackDownloads downloads(host);
  host.charge().charge_enabled = false;
  host.main_frame().SetWindowMode(IMainFrame::kWindowTray);
  IChannel* channel = host.LoadChannel();
  channel->Activate();
  ASSERT_EQ(host.RightPage(), "downloademptywnd");

  bool dialog_shown = false;
  host.OnModal("DownSettingDialog", [&](CWindowWnd& window) {
    dialog_shown = true;
    auto& dialog = static_cast<CJxBaseDialog&>(window);
    // The save folder does not exist yet: the user agrees to create it.
    host.os().AnswerNextBox(kJxAnswerFirstButton);
    EXPECT_TRUE(TestHost::ClickIn(dialog, "button_startdownload_pc"));
  });
  CSongInfoBase* song = host.download().NewSong("晴天", "周杰伦", "music_1001");
  host.download_events().DownloadSongs(std::vector<CSongInfoBase*>{song}, kNoReveal, std::string());
  ASSERT_TRUE(dialog_shown);

  auto* rows = host.Find<CListUI>("DownloadingList");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->GetCount(), 1) << "the task is listed";
  EXPECT_EQ(host.RightPage(), "downloadingpanel");
  EXPECT_EQ(host.Find("btn_Downloading")->GetText(), "下载中(1)");

  auto* finished = host.Find<CListUI>("RecentDownedList");
  ASSERT_TRUE(PumpUntil(host.loop(), [&] { return finished->GetCount() == 1; }));
  EXPECT_EQ(rows->GetCount(), 0) << "the finished task left the downloading list";
  EXPECT_EQ(host.Find("btn_Downloaded")->GetText(), "已下载(1)");

  auto* channel_object = static_cast<CDownloadChannel*>(channel);
  CFinishTipDialog* tip = DownloadChannelTestApi(*channel_object).finish_tip();
  ASSERT_NE(tip, nullptr) << "the batch ended in window mode 4";
  auto* summary = tip->Find<CTextUI>("text_text1");
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->GetText(), "1个下载任务已完成，其中：");
  EXPECT_EQ(host.os().sounds().size(), 1u);
  host.UnloadChannel();
}

}  // namespace
