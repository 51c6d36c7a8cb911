#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialogs/DownMultiSongDialog.h"
#include "dialogs/DownSettingDialog.h"
#include "dialogs/DownSingleSongDialog.h"
#include "channel/DownloadChannel.h"
#include "DownloadChannelTestApi.h"
#include "notices/FinishTipDialog.h"
#include "channel/HostAccess.h"
#include "IDownloadDataObserver.h"
#include "IVIPDataObserver.h"
#include "notices/ShutDownSettingDialog.h"
#include "datadef/PlaySongInfo.h"
#include "TestHost.h"
#include "os/Window.h"
#include "ui/TabLayout.h"
#include "ui/WindowWnd.h"

namespace {

using std::chrono::seconds;
using SongList = std::vector<CSongInfoBase*>;
using SongSet = std::set<CSongInfoBase*>;
using Rows = std::vector<int>;

// Serves as the OnModal script where a test needs only that the dialog opens and its run ends.
void CloseDialog(CWindowWnd& dialog) { dialog.Close(); }

// A window that records the resource notices it receives.
class ResourceWindow : public CWindowWnd {
 public:
  ResourceWindow() { Create(nullptr, "", 0, 0, 0, 0, 10, 10); }
  std::string GetWindowClassName() const override { return "ResourceWindow"; }
  // Passing the message on to the base class after recording keeps the window's normal handling
  // intact.
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_SONGRES_READY) {
      received.push_back(wparam);
      // A song list arrives by address; it is valid while the message is sent.
      if (wparam && list_sizes_by_address) {
        list_sizes.push_back(reinterpret_cast<const SongList*>(wparam)->size());
      }
    }
    return CWindowWnd::HandleMessage(message, wparam, lparam);
  }
  // Raw message parameters. For a single song this is the song's address, so a test can compare it
  // with the pointer it sent.
  std::vector<WPARAM> received;
  // Must stay false when one song is expected: its address also arrives in wparam, and reading it
  // as a SongList would misinterpret the song's memory.
  bool list_sizes_by_address = false;
  std::vector<size_t> list_sizes;
};

class ChannelEventsTest : public ::testing::Test {
 protected:
  // Calls recorded while the channel loads are dropped, because several tests compare the main
  // frame's whole call list with an exact expectation.
  ChannelEventsTest() {
    channel_ = static_cast<CDownloadChannel*>(host_.LoadChannel());
    host_.main_frame().ClearCalls();
  }

  // Only kDownloadSongsEx carries mv; with the other kind the argument is silently dropped, so an
  // MV test has to use the Ex form.
  void Request(DownloadMessage kind, const SongList& songs, int reveal, const std::string& source,
               int mv = 0) {
    if (kind == DownloadMessage::kDownloadSongsEx) {
      host_.download_events().DownloadSongsEx(songs, reveal, source, mv);
      return;
    }
    host_.download_events().DownloadSongs(songs, reveal, source);
  }
  void BatchEnd(int kind, const SongSet& finished, const SongSet& failed, int elapsed) {
    host_.download_events().AllTasksFinished(kind, finished, failed, elapsed);
  }
  void ShutDownNotify(ShutDownNotifyCode code) { host_.download_events().ShutDownNotify(code); }
  // The answer to the host's exit question, or "unset".
  std::string ExitAnswer() {
    // Reads the stored text itself: "1" is yes, "0" is no, and a missing entry stays distinct from
    // a no.
    return host_.config().Read("Setting", "IsExitWhenDowning").value_or("unset");
  }
  // Numbering restarts at 0 on each call, so Songs(1) yields the rid "music_0" each time. Tests
  // rely on this when they mark "music_0" as queued or downloaded before a request, and must undo
  // such marks before reusing it.
  SongList Songs(int count) {
    SongList songs;
    for (int i = 0; i < count; ++i) {
      songs.push_back(host_.download().NewSong("歌" + std::to_string(i), "歌手",
                                               "music_" + std::to_string(i)));
    }
    return songs;
  }
  // Counts over all log records held so far, so callers compare the value before and after an
  // action instead of expecting an absolute number.
  int CountEntryLogs() {
    int count = 0;
    for (const core::LogRecord& record : host_.logs()) count += record.tag == "ENTRY_DOWNLOAD";
    return count;
  }

  // The constructor body loads the channel through this member. channel_ is a plain pointer that
  // the fixture does not delete; UnloadChannel on the host ends the channel's life.
  TestHost host_;
  CDownloadChannel* channel_ = nullptr;
};

// Download requests.

TEST_F(ChannelEventsTest, ADownloadRequestOpensTheDialogOfItsKindModally) {
  struct Case {
    bool charge;
    int songs;
    DownloadMessage kind;
    std::string dialog;
  };
  // With charging on, the song count picks the dialog: one song gives the single dialog, three
  // give the multi dialog. With charging off, the settings dialog serves one song as well as two.
  // The message kind does not change the choice.
  const Case cases[] = {
      {true, 1, DownloadMessage::kDownloadSongs, "DownSingleSongDialog"},
      {true, 3, DownloadMessage::kDownloadSongs, "DownMultiSongDialog"},
      {false, 1, DownloadMessage::kDownloadSongs, "DownSettingDialog"},
      {false, 2, DownloadMessage::kDownloadSongsEx, "DownSettingDialog"},
      {true, 1, DownloadMessage::kDownloadSongsEx, "DownSingleSongDialog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog + " for " + std::to_string(c.songs));
    host_.charge().charge_enabled = c.charge;
    // Both recorders are emptied per case, since the checks below expect exactly one on/off pair
    // and calls from the previous case would add to it.
    host_.main_frame().ClearCalls();
    host_.radio().ClearCalls();
    const int entries_before = CountEntryLogs();
    bool modal_flag_during_run = false;
    // The flag is sampled inside the run, because by the time Request returns it is already
    // switched off again.
    host_.OnModal(c.dialog, [&](CWindowWnd& dialog) {
      modal_flag_during_run = host_.main_frame().modal_flag();
      dialog.Close();
    });
    Request(c.kind, Songs(c.songs), 0, "专辑");

    // The scripted action is used up only when a dialog of that name runs, so zero also proves
    // that the right dialog was chosen.
    EXPECT_EQ(host_.pending_modal_actions(), 0) << "the dialog ran modally";
    EXPECT_TRUE(modal_flag_during_run);
    EXPECT_EQ(host_.main_frame().calls(),
              (std::vector<std::string>{"SetModalFlag(1)", "SetModalFlag(0)"}));
    EXPECT_EQ(host_.radio().Texts(),
              (std::vector<std::string>{"SetModalFlag(1)", "SetModalFlag(0)"}));
    EXPECT_EQ(CountEntryLogs(), entries_before + 1);
    // The dialog stays with the channel, with what the request gave it.
    if (c.dialog == "DownSingleSongDialog") {
      // ASSERT rather than EXPECT, as the following lines dereference the pointer.
      ASSERT_TRUE(DownloadChannelTestApi(*channel_).single_song_dialog());
      EXPECT_EQ(DownloadChannelTestApi(*channel_).single_song_dialog()->request().source(), "专辑");
      EXPECT_EQ(DownloadChannelTestApi(*channel_).single_song_dialog()->m_pChannel, channel_);
    } else if (c.dialog == "DownMultiSongDialog") {
      ASSERT_TRUE(DownloadChannelTestApi(*channel_).multi_song_dialog());
      EXPECT_EQ(DownloadChannelTestApi(*channel_).multi_song_dialog()->request().source(), "专辑");
    } else {
      ASSERT_TRUE(DownloadChannelTestApi(*channel_).setting_dialog());
      EXPECT_EQ(DownloadChannelTestApi(*channel_).setting_dialog()->request().source(), "专辑");
    }
  }
}

TEST_F(ChannelEventsTest, AnMvRequestAsksForTheVideoQuality) {
  // The MV request goes first so that the plain one after it also shows that the video choice is
  // not carried over to the next dialog.
  for (int mv : {1, 0}) {
    SCOPED_TRACE(mv);
    host_.OnModal("DownSingleSongDialog", CloseDialog);
    Request(DownloadMessage::kDownloadSongsEx, Songs(1), kNoReveal, "", mv);
    ASSERT_TRUE(DownloadChannelTestApi(*channel_).single_song_dialog());
    // Compares two truth values: the quality has to be MV for mv 1 and must not be MV for mv 0.
    EXPECT_EQ(DownloadChannelTestApi(*channel_).single_song_dialog()->m_nDownSongType == kQualityMv,
        mv == 1);
  }
}

TEST_F(ChannelEventsTest, AQueuedSongWithRevealShowsItsTaskInsteadOfADialog) {
  // Two tasks are queued so that the wanted one sits in row 1. A selection that merely fell back
  // to the first row would show the other name and fail.
  host_.download().AddTask(kListDownloading, "前一首");
  host_.download().AddTask(kListDownloading, "晴天");
  SongList songs = Songs(1);
  // The last argument is the row in the downloading list, here 1, which reappears in the expected
  // SelectTask(晴天,1).
  host_.download().SetQueued("music_0", 2, 1);

  Request(DownloadMessage::kDownloadSongs, songs, kReveal, "");
  EXPECT_EQ(host_.main_frame().calls(), std::vector<std::string>{"ShowChannel(6,)"});
  EXPECT_EQ(host_.download().Last("ShowSongList")->Text(), "ShowSongList(正在下载)");
  EXPECT_EQ(host_.download().Last("SelectTask")->Text(), "SelectTask(晴天,1)");
  EXPECT_FALSE(DownloadChannelTestApi(*channel_).single_song_dialog());
  // Charging decides which download dialog opens; not being asked shows that the request was
  // settled before that choice.
  EXPECT_FALSE(host_.charge().Called("IsChargeEnabled"));
}

TEST_F(ChannelEventsTest, AKnownSongOpensTheAlreadyDownloadedBubble) {
  struct Case {
    const char* what;
    bool queued;
    int reveal;
    std::string source;
  };
  // The two ways a song can be known. Reveal is off for the queued song, since a queued song with
  // reveal jumps to its task instead, and on for the downloaded one, where it makes no difference
  // to the bubble.
  const Case cases[] = {
      {"queued without reveal", true, 0, "歌单"},
      {"downloaded, reveal asked", false, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetTaskSource is counted per case, so calls of the previous case must go first.
    host_.download().ClearCalls();
    SongList songs = Songs(1);
    CSongInfoBase* task = nullptr;
    if (c.queued) {
      task = host_.download().AddTask(kListDownloading, "排队");
      // AddTask appended the task, so its row is the list size minus one: with a single task in
      // the list that is row 0.
      const int row =
          static_cast<int>(host_.download().List(kListDownloading)->GetSongInfoVector().size()) - 1;
      host_.download().SetQueued("music_0", 2, row);
    } else {
      task = host_.download().AddTask(kListDownloaded, "已下");
      host_.download().SetDownloaded("music_0", 2, task);
    }
    host_.OnModal("AlreadDownDialog", CloseDialog);
    Request(DownloadMessage::kDownloadSongs, songs, c.reveal, c.source);

    EXPECT_EQ(host_.pending_modal_actions(), 0) << "the bubble ran";
    // The request's source is written to the known task only when there is one: "歌单" gives one
    // call, an empty source gives none.
    EXPECT_EQ(host_.download().Count("SetTaskSource"), c.source.empty() ? 0 : 1);
    EXPECT_FALSE(host_.download().Called("SelectTask"));
    EXPECT_FALSE(DownloadChannelTestApi(*channel_).single_song_dialog()) << "no download dialog";
    // Both marks are cleared whichever case ran, because the next Songs(1) yields "music_0" again
    // and would otherwise still count as known.
    host_.download().SetDownloaded("music_0", 2, nullptr);
    host_.download().SetQueued("music_0", 2, -1);
  }
}

TEST_F(ChannelEventsTest, ARequestForSeveralSongsSkipsTheDownloadedCheck) {
  SongList songs = Songs(2);
  // The first song is marked as downloaded on purpose: asked for alone it would open the bubble,
  // so the multi dialog here shows that the check is skipped.
  host_.download().SetDownloaded("music_0", 2, host_.download().AddTask(kListDownloaded, "a"));
  host_.OnModal("DownMultiSongDialog", CloseDialog);
  Request(DownloadMessage::kDownloadSongs, songs, kReveal, "");
  EXPECT_FALSE(host_.download().Called("IsSongDownloaded"));
  EXPECT_EQ(host_.pending_modal_actions(), 0);
}

TEST_F(ChannelEventsTest, AListRequestHandsCopiesAndTheirLabelOnlyWhenKept) {
  // With charging off, three songs go to the settings dialog, whose request can be inspected.
  host_.charge().charge_enabled = false;
  // The middle task gets no label, so the test can tell what happens to labelled and unlabelled
  // songs within one request.
  CSongInfoBase* first = host_.download().AddTask(kListFailed, "一");
  CSongInfoBase* second = host_.download().AddTask(kListFailed, "二");
  CSongInfoBase* third = host_.download().AddTask(kListFailed, "三");
  first->SetLabel("包甲");
  third->SetLabel("包乙");
  struct Case {
    bool keep;
    std::string source;
  };
  // Without keep the source is empty. With keep it is "包乙", the label of the third song, not that
  // of the first.
  for (const Case& c : {Case{false, ""}, Case{true, "包乙"}}) {
    SCOPED_TRACE(c.keep);
    std::vector<std::string> labels;
    std::vector<bool> has_file;
    std::vector<CSongInfoBase*> handed;
    std::string source = "<none>";
    // The channel already exposes the dialog while it runs. Labels and file state are copied out
    // here because the songs may not outlive the run; the pointers in handed are later only
    // compared, not dereferenced.
    host_.OnModal("DownSettingDialog", [&](CWindowWnd& dialog) {
      // Fetched from the channel rather than cast from the callback's argument, which also shows
      // that the channel stores the dialog before its run starts.
      CDownSettingDialog* settings = DownloadChannelTestApi(*channel_).setting_dialog();
      source = settings->request().source();
      for (CSongInfoBase* song : settings->request().songs()) {
        handed.push_back(song);
        labels.push_back(song->GetLabel());
        has_file.push_back(song->GetLocalRes() != nullptr);
      }
      dialog.Close();
    });
    host_.download_events().DownloadListSongs(std::string(kListFailed), Rows{0, 1, 2}, c.keep);

    EXPECT_EQ(host_.download().Last("GetSongsAt")->Text(), "GetSongsAt(下载失败,0,1,2,5)");
    EXPECT_EQ(source, c.source);
    ASSERT_EQ(handed.size(), 3u);
    for (CSongInfoBase* song : handed) {
      EXPECT_TRUE(song != first && song != second && song != third) << "copies, not the tasks";
    }
    // Kept copies match their tasks. Otherwise a labelled song loses its label together with its
    // local resource, while the unlabelled one keeps its resource: labels 包甲, none, 包乙 give the
    // file states false, true, false.
    if (c.keep) {
      EXPECT_EQ(labels, (std::vector<std::string>{"包甲", "", "包乙"}));
      EXPECT_EQ(has_file, (std::vector<bool>{true, true, true}));
    } else {
      EXPECT_EQ(labels, (std::vector<std::string>{"", "", ""}));
      EXPECT_EQ(has_file, (std::vector<bool>{false, true, false}));
    }
    // Clearing a label on a copy must not reach the task it was made from.
    EXPECT_EQ(first->GetLabel(), "包甲") << "the tasks keep their labels";
  }
}

TEST_F(ChannelEventsTest, ASecondRequestFromInsideTheFirstDialogsRunReplacesItSafely) {
  HWND first_window = nullptr;
  bool first_gone_in_second_run = false;
  // Two scripts under the same name are used in the order they were registered. This one does not
  // close its dialog: the nested request has to do that, or the outer run would not end.
  host_.OnModal("DownSingleSongDialog", [&](CWindowWnd& first) {
    first_window = first.GetHWND();
    // The user asks for another song while the first dialog is up.
    Request(DownloadMessage::kDownloadSongs, Songs(1), kNoReveal, "第二次");
  });
  host_.OnModal("DownSingleSongDialog", [&](CWindowWnd& second) {
    // Checked from inside the second run, which shows that the first window is gone before the
    // second dialog starts, not merely by the end.
    first_gone_in_second_run = !IsWindow(first_window);
    second.Close();
  });
  Request(DownloadMessage::kDownloadSongs, Songs(1), kNoReveal, "第一次");

  EXPECT_EQ(host_.pending_modal_actions(), 0);
  EXPECT_TRUE(first_gone_in_second_run) << "the earlier dialog is closed first";
  ASSERT_TRUE(DownloadChannelTestApi(*channel_).single_song_dialog());
  // The outer request returns last, yet the dialog kept must be the inner one; unwinding the first
  // request must not overwrite or free its successor.
  EXPECT_EQ(DownloadChannelTestApi(*channel_).single_song_dialog()->request().source(), "第二次");
  // The modal flag ends off once both runs returned.
  EXPECT_FALSE(host_.main_frame().modal_flag());
}

TEST_F(ChannelEventsTest, AWebDialogServesItsOwnCopyOfTheSongsAndIgnoresLateCalls) {
  struct Case {
    int songs;
    std::string dialog;
  };
  for (const Case& c : {Case{1, "DownSingleSongDialog"}, Case{2, "DownMultiSongDialog"}}) {
    SCOPED_TRACE(c.dialog);
    // The test owns these records itself, instead of taking them from the host, so that it can
    // destroy them in the middle of the run.
    std::vector<std::unique_ptr<CPlaySongInfo>> senders_songs;
    SongList songs;
    for (int i = 0; i < c.songs; ++i) {
      senders_songs.push_back(std::make_unique<CPlaySongInfo>());
      senders_songs.back()->SetSongName("歌" + std::to_string(i));
      senders_songs.back()->SetRid("music_" + std::to_string(i));
      songs.push_back(senders_songs.back().get());
    }
    ScriptedHtmlView* page = nullptr;
    std::string listed;
    host_.OnModal(c.dialog, [&](CWindowWnd& dialog) {
      // The page is looked up by the dialog's web interface, hence the cast. The view pointer is
      // used again after the dialog has closed, so the view has to outlive the dialog.
      page = host_.html().ViewOf(dynamic_cast<IWebAction*>(&dialog));
      // The sender lets its records go while the dialog is still up.
      senders_songs.clear();
      // Asked only after the sender's records are destroyed: a dialog that kept the sender's
      // pointers would be reading freed memory here.
      if (page) listed = page->Call("DGetMusicListInfo");
      dialog.Close();
    });
    Request(DownloadMessage::kDownloadSongs, songs, kNoReveal, "");
    ASSERT_NE(page, nullptr);
    EXPECT_NE(listed.find("\"rid\":\"music_0\""), std::string::npos) << listed;

    // Emptied so that a diagnostic found below can only come from the late call.
    host_.ClearRecords();
    // The second argument is the value handed back when nothing answers, so getting it back
    // unchanged shows that the closed dialog wrote no result.
    EXPECT_EQ(page->Call("DGetMusicListInfo", "untouched"), "untouched")
        << "a call after close is ignored";
    EXPECT_FALSE(host_.diagnostics().empty());
  }
}

TEST_F(ChannelEventsTest, ADialogWindowDestroyedWithoutCloseLeavesNothingRegistered) {
  struct Case {
    bool charge;
    int songs;
    std::string dialog;
    std::vector<std::string> observers;
    // A pointer to member lets the table name the handle field in which the channel remembers that
    // dialog's window.
    HWND CDownloadChannel::*window;
  };
  const Case cases[] = {
      {false, 1, "DownSettingDialog",
       {"mainframe_1", "modsyslist_4", "modConfigOb", "modandroidmgrobserver"},
       &CDownloadChannel::m_hSettingDlgWnd},
      {true, 1, "DownSingleSongDialog", {"modUser_2", "modConfigOb", "modUser_4"},
       &CDownloadChannel::m_hSingleSongDlgWnd},
      {true, 2, "DownMultiSongDialog", {"modUser_2", "modConfigOb", "modUser_4"},
       &CDownloadChannel::m_hMultiSongDlgWnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    host_.charge().charge_enabled = c.charge;
    std::map<std::string, int> before;
    // Others may already observe under these names, so the test looks at the change in the counts
    // and not at absolute numbers.
    for (const std::string& name : c.observers) before[name] = host_.messages().ObserverCount(name);
    bool registered_while_open = true;
    host_.OnModal(c.dialog, [&](CWindowWnd& dialog) {
      // While the dialog is open each name must have exactly one more observer; &= keeps a single
      // miss visible after the loop.
      for (const std::string& name : c.observers)
        registered_while_open &= host_.messages().ObserverCount(name) == before[name] + 1;
      // As when its owner goes: the window is destroyed without WM_CLOSE.
      DestroyWindow(dialog.GetHWND());
    });
    Request(DownloadMessage::kDownloadSongs, Songs(c.songs), kNoReveal, "");

    EXPECT_TRUE(registered_while_open);
    for (const std::string& name : c.observers)
      EXPECT_EQ(host_.messages().ObserverCount(name), before[name]) << name;
    // The handle must be cleared along with the window, or the channel would go on holding the
    // handle of a destroyed window.
    EXPECT_EQ(channel_->*c.window, nullptr);
  }
  host_.download().ClearCalls();
  // A dialog still registered would react to the network result by asking for song resources.
  host_.net_check_events().NetCheckResult(true);
  EXPECT_FALSE(host_.download().Called("RequestSongRes")) << "no dead dialog answers";
}

TEST_F(ChannelEventsTest, TheModuleEndingDuringModalRunsEndsThemThenFreesTheChannel) {
  // Not idle, so that the exit query in the third case opens its tip instead of being answered at
  // once.
  host_.download().SetIdle(0);
  struct Case {
    const char* what;
    std::string outer;
    std::string inner;  // empty: the module ends in the outer run
    std::function<void()> open;
  };
  const Case cases[] = {
      {"shutdown settings", "ShutDownSettingDialog", "",
       [&] { ShutDownNotify(kShutDownOpenSettings); }},
      {"download dialog", "DownSingleSongDialog", "",
       [&] { Request(DownloadMessage::kDownloadSongs, Songs(1), kNoReveal, ""); }},
      {"exit tip", "ExitTipDialog", "", [&] { host_.download_events().AppExitQuery(); }},
      {"settings over a download dialog", "DownMultiSongDialog", "ShutDownSettingDialog",
       [&] { Request(DownloadMessage::kDownloadSongs, Songs(2), kNoReveal, ""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous round ended by unloading the channel, so each round loads one and refreshes the
    // pointer.
    channel_ = static_cast<CDownloadChannel*>(host_.LoadChannel());
    const int windows_before = LiveWindowCountForTesting();
    int depth_at_exit = 0;
    // The script does not close the dialog. Unloading the module from inside the run has to end
    // that run and those around it.
    auto end_module = [&](CWindowWnd&) {
      depth_at_exit = host_.loop().modal_depth();
      host_.UnloadChannel();
    };
    if (c.inner.empty()) {
      host_.OnModal(c.outer, end_module);
    } else {
      // The outer script opens the settings from within its own run, so the module ends two runs
      // deep. That is why the expected depth is 2 here and 1 in the plain cases.
      host_.OnModal(c.outer, [&](CWindowWnd&) { ShutDownNotify(kShutDownOpenSettings); });
      host_.OnModal(c.inner, end_module);
    }
    c.open();

    // Zero shows that the inner script ran too; had it not, depth_at_exit would still be 0.
    EXPECT_EQ(host_.pending_modal_actions(), 0);
    EXPECT_EQ(depth_at_exit, c.inner.empty() ? 1 : 2);
    EXPECT_EQ(host_.loop().modal_depth(), 0) << "every run returned";
    EXPECT_EQ(LiveWindowCountForTesting(), windows_before) << "their windows closed";
    for (const char* name : {"moddownloadobserver", "mainframe_1", "modlocalmusicobserver"})
      EXPECT_EQ(host_.messages().ObserverCount(name), 0) << name;
  }
}

TEST_F(ChannelEventsTest, TheModuleEndingInAPagesNestedRunFreesThePageOnceItReturns) {
  struct Case {
    const char* what;
    bool in_menu;  // otherwise in a message box
    std::function<void()> open;
  };
  // Builds an action that imitates the list raising its own menu notification. The name is
  // captured by value, since the action runs after this lambda has returned.
  auto list_menu = [&](const char* list) {
    return [this, list] {
      TNotifyUI msg;
      msg.sType = "menu";
      msg.pSender = host_.Find(list);
      host_.main_frame().paint_manager().SendNotify(msg);
    };
  };
  const Case cases[] = {
      {"delete question of the downloading list", false,
       [&] { host_.Click("downloaddeleteall"); }},
      {"menu of the downloading list", true, list_menu("DownloadingList")},
      {"menu of the operations panel", true,
       [&] {
         host_.local().SetWorkState(kLocalIdle);
         host_.Find<CTabLayoutUI>("downloadrightwnd")->SelectItem("localmusicpanel");
         host_.Click("localaddsong");
       }},
  };
  // Named function objects, so that the loop below can hold pointers to them and tell by address
  // which ending is in use.
  const std::function<void()> end_module = [&] { host_.UnloadChannel(); };
  const std::function<void()> close_frame = [&] { host_.main_frame_events().MainFrameClose(); };
  // Unloaded before counting, so the baseline holds only observers that do not belong to the
  // channel.
  host_.UnloadChannel();
  std::map<std::string, int> outside;
  for (const char* name : {"moddownloadobserver", "modlocalmusicobserver", "mainframe_1"})
    outside[name] = host_.messages().ObserverCount(name);
  for (const Case& c : cases) {
    for (const std::function<void()>* during_ptr : {&end_module, &close_frame}) {
      const std::function<void()>& during = *during_ptr;
      SCOPED_TRACE(c.what);
      // Closing the frame leaves the module loaded, so it is unloaded here to give the next round
      // a clean start.
      host_.UnloadChannel();
      host_.download().AddTask(kListDownloading, "晴天", "周杰伦");
      host_.LoadChannel()->Activate();
      // Guards against an empty success: if the pages had not registered, the later check that
      // they are gone would prove nothing.
      ASSERT_GT(host_.messages().ObserverCount("moddownloadobserver"), 1);
      // The ending is hooked into the nested run itself, so the module or frame goes away while
      // the page's own handler is still on the stack.
      if (c.in_menu) {
        host_.menus().DuringNextMenu(during);
      } else {
        host_.os().DuringNextBox(during);
      }
      c.open();

      // Confirms that the intended kind of nested run took place. The message box case stands
      // first in the table, so no menu case has run before the point where shown() must be empty.
      ASSERT_EQ(host_.menus().shown().empty(), !c.in_menu);
      for (const auto& [name, count] : outside) {
        // The downloading indicator stays until the module ends.
        const int indicator = during_ptr == &close_frame && name == "moddownloadobserver" ? 1 : 0;
        // For moddownloadobserver the expected count is the baseline plus 1 after a frame close
        // and the bare baseline after unloading; the other names return to their baseline either
        // way.
        EXPECT_EQ(host_.messages().ObserverCount(name), count + indicator)
            << name << ": the pages are freed";
      }
      // A delete question cut short by the ending must not be taken for a yes.
      EXPECT_FALSE(host_.download().Called("RemoveTasks"));
    }
  }
}

TEST_F(ChannelEventsTest, TheModuleEndingInADialogsMessageBoxEndsItsRunAndFreesTheChannel) {
  host_.charge().charge_enabled = false;
  // The folder picked below, /data/cache/songs/, lies inside this cache path. That makes the
  // dialog refuse it with a message box, the nested run this test needs.
  host::SetConfigString("Setting", "temppath", "/data/cache/");
  host_.OnModal("DownSettingDialog", [&](CWindowWnd& dialog) {
    // The folder and the box action are scripted before the click, because the click goes through
    // both before it returns.
    host_.os().PickFolderNext("/data/cache/songs/");
    host_.os().DuringNextBox([&] { host_.UnloadChannel(); });
    TestHost::ClickIn(static_cast<CJxBaseDialog&>(dialog), "button_browserdir");
  });
  Request(DownloadMessage::kDownloadSongs, Songs(1), kNoReveal, "");

  EXPECT_EQ(host_.pending_modal_actions(), 0);
  ASSERT_NE(host_.os().last_box(), nullptr) << "the cache folder was refused";
  EXPECT_EQ(host_.loop().modal_depth(), 0) << "the dialog's run returned";
  for (const char* name : {"moddownloadobserver", "mainframe_1", "modlocalmusicobserver"})
    EXPECT_EQ(host_.messages().ObserverCount(name), 0) << name;
}

TEST_F(ChannelEventsTest, MessagesPostedBeforeTheObserversWentAwayReachNobody) {
  // Starts without a channel, as each round loads its own.
  host_.UnloadChannel();
  host_.download().AddTask(kListDownloading, "晴天");
  for (const char* ending : {"frame closed", "module ended"}) {
    SCOPED_TRACE(ending);
    host_.LoadChannel()->Activate();
    // The click and the two Post calls leave their messages in the queue; the observers are then
    // removed before the loop gets to deliver them.
    ASSERT_TRUE(host_.Click("downloadshutdown")) << "posts a request for the settings";
    download_events::TaskError.Post(50, kListDownloading, 0, 1);
    local_music_events::ScanFinish.Post(0, 3);
    if (std::string(ending) == "frame closed") {
      host_.main_frame_events().MainFrameClose();
    } else {
      host_.UnloadChannel();
    }
    // Lets the loop deliver what was queued. The queue has to drain without anything reacting to
    // it.
    host_.AdvanceBy(seconds(1));
    // A dialog opened for a request would wait unscripted and fail the test.
    EXPECT_FALSE(host_.loop().HasPendingTasks());
    // After a frame close the module is still loaded, so it is unloaded before the next round.
    host_.UnloadChannel();
  }
}

TEST_F(ChannelEventsTest, ARequestWithoutUsableSongsOpensNothing) {
  // First of three unusable requests: a list holding only null, then an empty list, then a row
  // with no task behind it. Only the null song is checked for a diagnostic.
  host_.download_events().DownloadSongs(SongList{nullptr}, kNoReveal, std::string());
  EXPECT_FALSE(host_.diagnostics().empty());
  Request(DownloadMessage::kDownloadSongs, {}, kNoReveal, "");
  host_.download_events().DownloadListSongs(std::string(kListFailed), Rows{7}, false);
  EXPECT_FALSE(DownloadChannelTestApi(*channel_).multi_song_dialog());
  EXPECT_FALSE(DownloadChannelTestApi(*channel_).setting_dialog());
  EXPECT_FALSE(host_.main_frame().modal_flag());
}

// The end of a batch.

TEST_F(ChannelEventsTest, WithThePlanAfterDownloadsABatchEndCountsDownAndShutsDown) {
  host_.config().SetConfigLong("Setting", "ShowDownType", 2);
  // Tray mode would normally bring up the finish tip, so its absence below is due to the plan and
  // not to the window mode.
  host_.main_frame().SetWindowMode(IMainFrame::kWindowTray);
  bool shut_down_early = true;
  // The countdown is driven from inside its run: after 30 seconds nothing has been shut down, and
  // the 31st second triggers it. The script closes nothing, so the run has to end through the
  // countdown.
  host_.OnModal("ShutDownTipDialog", [&](CWindowWnd&) {
    host_.AdvanceBy(seconds(30));
    shut_down_early = !host_.os().shutdowns().empty();
    host_.AdvanceBy(seconds(1));
  });
  BatchEnd(0, {host_.download().AddTask(kListDownloaded, "完")}, {}, 20);

  EXPECT_EQ(host_.pending_modal_actions(), 0) << "the countdown ran";
  EXPECT_FALSE(shut_down_early);
  EXPECT_EQ(host_.os().shutdowns(), std::vector<UINT>{5});
  EXPECT_FALSE(DownloadChannelTestApi(*channel_).finish_tip()) << "no finish tip with this plan";
}

// Each case starts its own host: the channel keeps the last tip.
TEST(ChannelFinishTipTest, OpensOnlyForFinishedTasksInWindowModeFour) {
  struct Case {
    int kind;
    int mode;
    int finished;
    bool opens;
  };
  // The first row opens the tip; each other row changes one value of it, and that alone is enough
  // to prevent the tip: the window mode (0 or 2), no finished task, or kind 1.
  const Case cases[] = {
      {0, 4, 1, true}, {0, 0, 1, false}, {0, 2, 1, false}, {0, 4, 0, false}, {1, 4, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mode " << c.mode << " finished "
                                    << c.finished);
    TestHost host;
    auto* channel = static_cast<CDownloadChannel*>(host.LoadChannel());
    host.main_frame().SetWindowMode(c.mode);
    SongSet finished;
    for (int i = 0; i < c.finished; ++i) {
      finished.insert(host.download().AddTask(kListDownloaded, "完" + std::to_string(i)));
    }
    host.download_events().AllTasksFinished(c.kind, finished, SongSet{}, 30);
    CFinishTipDialog* tip = DownloadChannelTestApi(*channel).finish_tip();
    EXPECT_EQ(tip != nullptr, c.opens);
    if (tip) {
      EXPECT_TRUE(IsWindowVisible(tip->GetHWND()));
      EXPECT_FALSE(GetOwnerWindow(tip->GetHWND())) << "a tip without parent";
      // The leading number is the count of finished tasks, 1 in the only case that opens.
      EXPECT_EQ(tip->FindControl("text_text1")->GetText(), "1个下载任务已完成，其中：");
    }
  }
}

TEST_F(ChannelEventsTest, ANewBatchReplacesTheEarlierFinishTip) {
  host_.main_frame().SetWindowMode(IMainFrame::kWindowTray);
  BatchEnd(0, {host_.download().AddTask(kListDownloaded, "一")}, {}, 5);
  ASSERT_TRUE(DownloadChannelTestApi(*channel_).finish_tip());
  // The handle is saved because the tip object itself may be gone after the next batch. The tip is
  // not modal: no run is scripted and it stays open between the two batches.
  const HWND first = DownloadChannelTestApi(*channel_).finish_tip()->GetHWND();
  BatchEnd(0, {host_.download().AddTask(kListDownloaded, "二")}, {}, 5);
  EXPECT_FALSE(IsWindow(first));
  ASSERT_TRUE(DownloadChannelTestApi(*channel_).finish_tip());
  EXPECT_TRUE(IsWindow(DownloadChannelTestApi(*channel_).finish_tip()->GetHWND()));
}

// Exit while downloading.

TEST_F(ChannelEventsTest, AnExitQueryIsAnsweredAtOnceWhenIdleOrWhenTheUserSaidNoMore) {
  struct Case {
    int idle;
    bool no_tip;
  };
  for (const Case c : {Case{1, false}, Case{0, true}}) {
    SCOPED_TRACE(c.idle);
    host_.download().SetIdle(c.idle);
    host_.config().SetConfigBool("Setting", "NoTipDownloadAppExit", c.no_tip);
    // Preset to no, so the "1" below can only have been written by the query.
    host_.config().SetConfigBool("Setting", "IsExitWhenDowning", false);
    host_.download_events().AppExitQuery();
    EXPECT_EQ(ExitAnswer(), "1");
  }
}

TEST_F(ChannelEventsTest, AnExitDuringDownloadsAsksOnceEvenWhenAskedAgain) {
  host_.download().SetIdle(0);
  std::string answer_while_open;
  bool flag_while_open = false;
  host_.OnModal("ExitTipDialog", [&](CWindowWnd& tip) {
    // The flag is what lets a repeated query during the run be recognised; it has to be down again
    // once the tip has closed.
    flag_while_open = channel_->m_bExitTipOpen;
    // The host asks again while the tip is up: no second tip.
    host_.download_events().AppExitQuery();
    // Read before the button is clicked: the repeated query is answered "0" at once, and only the
    // click on yes turns the answer into "1".
    answer_while_open = ExitAnswer();
    TestHost::ClickIn(static_cast<CJxBaseDialog&>(tip), "button_yes");
  });
  host_.download_events().AppExitQuery();

  EXPECT_TRUE(flag_while_open);
  EXPECT_EQ(answer_while_open, "0");
  EXPECT_EQ(ExitAnswer(), "1");
  EXPECT_FALSE(channel_->m_bExitTipOpen);
}

TEST_F(ChannelEventsTest, NoMoreTipsThenTheNextExitQueryAnswersYesWithoutATip) {
  host_.download().SetIdle(0);
  host_.OnModal("ExitTipDialog", [](CWindowWnd& tip) {
    auto& dialog = static_cast<CJxBaseDialog&>(tip);
    // The box is ticked before the button is pressed, since the button ends the dialog and the
    // choice would otherwise not be taken along.
    TestHost::ClickIn(dialog, "checkbox_notip");
    TestHost::ClickIn(dialog, "button_no");
  });
  host_.download_events().AppExitQuery();
  EXPECT_EQ(ExitAnswer(), "0");
  // The first answer was no, but with tips switched off the next query answers yes. No tip is
  // scripted for it.
  host_.download_events().AppExitQuery();
  EXPECT_EQ(ExitAnswer(), "1");
  EXPECT_EQ(host_.pending_modal_actions(), 0);
}

TEST_F(ChannelEventsTest, ShutDownAfterDownloadsFromTheExitTipOpensTheSettings) {
  host_.download().SetIdle(0);
  host_.OnModal("ExitTipDialog", [](CWindowWnd& tip) {
    TestHost::ClickIn(static_cast<CJxBaseDialog&>(tip), "button_shutdown");
  });
  // Scripted before the query, because the settings follow from the button pressed inside the tip.
  host_.OnModal("ShutDownSettingDialog", [](CWindowWnd& settings) {
    auto& dialog = static_cast<CJxBaseDialog&>(settings);
    TestHost::ClickIn(dialog, "option_downfinish");
    TestHost::ClickIn(dialog, "button_comfort");
  });
  host_.download_events().AppExitQuery();
  // Runs whatever is still queued, so settings opened by a posted message are covered as well.
  host_.RunUntilIdle();

  EXPECT_EQ(ExitAnswer(), "0");
  EXPECT_EQ(host_.pending_modal_actions(), 0);
  // Both the variable and the fallback are 0, so the 2 must have been stored by the settings
  // dialog.
  int plan = 0;
  host_.config().GetConfigLong("Setting", "ShowDownType", plan, 0);
  EXPECT_EQ(plan, 2);
  EXPECT_TRUE(DownloadChannelTestApi(*channel_).shutdown_settings()) << "kept after it closed";
}

// Shutdown notifications.

TEST_F(ChannelEventsTest, ShutDownNotificationsOpenTheSettingsOrTheCountdown) {
  struct Case {
    int code;
    int plan;
    std::string opens;
  };
  // Code 0 opens the settings. Code 2 shows the countdown only under plan 1, not under 0 or 2.
  // Codes 1 and 3 open nothing, even under plan 1.
  const Case cases[] = {
      {0, 0, "ShutDownSettingDialog"},
      {2, 1, "ShutDownTipDialog"},
      {2, 0, ""},
      {2, 2, ""},
      {1, 1, ""},
      {3, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " plan " << c.plan);
    host_.config().SetConfigLong("Setting", "ShowDownType", c.plan);
    // Cases that open nothing leave the script empty, so an unexpected dialog would find no action
    // waiting for it.
    if (!c.opens.empty()) host_.OnModal(c.opens, CloseDialog);
    ShutDownNotify(static_cast<ShutDownNotifyCode>(c.code));
    EXPECT_EQ(host_.pending_modal_actions(), 0) << "nothing left unrun or unopened";
  }
  // The one countdown was closed straight away, and a closed countdown must not shut the machine
  // down.
  EXPECT_TRUE(host_.os().shutdowns().empty());
}

TEST_F(ChannelEventsTest, SettingsAskedForAgainWhileOpenReplaceTheOpenOnes) {
  bool first_gone = false;
  HWND first = nullptr;
  host_.OnModal("ShutDownSettingDialog", [&](CWindowWnd& dialog) {
    first = dialog.GetHWND();
    // This script does not close its own dialog; the repeated request has to, before the second
    // run begins.
    ShutDownNotify(kShutDownOpenSettings);
  });
  host_.OnModal("ShutDownSettingDialog", [&](CWindowWnd& dialog) {
    first_gone = !IsWindow(first);
    dialog.Close();
  });
  ShutDownNotify(kShutDownOpenSettings);
  EXPECT_TRUE(first_gone);
  EXPECT_EQ(host_.pending_modal_actions(), 0);
  EXPECT_TRUE(DownloadChannelTestApi(*channel_).shutdown_settings());
}

TEST_F(ChannelEventsTest, ASecondCountdownRequestWhileOneRunsOpensNoSecondCountdown) {
  // Plan 1 is the one under which a countdown request opens the dialog, so the second request is
  // not refused merely because of the plan.
  host_.config().SetConfigLong("Setting", "ShowDownType", 1);
  // Just one run is scripted. The repeated request has to return without opening anything, after
  // which the cancel button ends the only countdown.
  host_.OnModal("ShutDownTipDialog", [&](CWindowWnd& tip) {
    ShutDownNotify(kShutDownShowCountdown);
    TestHost::ClickIn(static_cast<CJxBaseDialog&>(tip), "button_cancel");
  });
  ShutDownNotify(kShutDownShowCountdown);
  EXPECT_EQ(host_.pending_modal_actions(), 0);
}

// Notices relayed or forwarded.

TEST_F(ChannelEventsTest, AVipNoticeAsksTheVipObserversForTheGuide) {
  // The probe is set up before the notice is raised so that it is in place when the posted message
  // is delivered.
  MessageProbe& vip = host_.Probe("modvipobserver");
  host_.download_events().VipNotice(9, "x");
  EXPECT_TRUE(vip.messages().empty()) << "posted";
  host_.RunUntilIdle();
  const std::vector<ProbedMessage> messages = vip.WithId(vip_events::VipNotice8.id);
  // The notice's own values, 9 and "x", do not travel on: observers get one message with the guide
  // code and 0.
  ASSERT_EQ(messages.size(), 1u);
  const ProbedMessage& message = messages[0];
  ASSERT_EQ(message.args.size(), 2u);
  ASSERT_TRUE(message.args[0].As<VipNoticeCode>());
  EXPECT_EQ(*message.args[0].As<VipNoticeCode>(), kVipNoticeGuide);
  EXPECT_EQ(message.args[1].ToString(), "0");
}

TEST_F(ChannelEventsTest, SongResourcesReachTheDialogWindowThatAskedForThem) {
  struct Case {
    const char* what;
    bool charge;
    int songs;
    HWND CDownloadChannel::*window;
    bool delivered;
  };
  // With charging on, one song goes to the single dialog's window and several go to the multi
  // dialog's. With charging off, only a single song reaches the settings window. The undelivered
  // rows fill just a field that does not match, so nothing may arrive.
  const Case cases[] = {
      {"single", true, 1, &CDownloadChannel::m_hSingleSongDlgWnd, true},
      {"multi", true, 2, &CDownloadChannel::m_hMultiSongDlgWnd, true},
      {"one song, only a multi dialog", true, 1, &CDownloadChannel::m_hMultiSongDlgWnd, false},
      {"settings", false, 1, &CDownloadChannel::m_hSettingDlgWnd, true},
      {"settings, several songs", false, 2, &CDownloadChannel::m_hSettingDlgWnd, false},
      {"charge on, only settings", true, 1, &CDownloadChannel::m_hSettingDlgWnd, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_.charge().charge_enabled = c.charge;
    ResourceWindow window;
    window.list_sizes_by_address = c.songs > 1;
    // A plain recording window stands in for the dialog: the channel knows its dialogs' windows by
    // these handles, so none has to be opened.
    channel_->*c.window = window.GetHWND();
    SongList songs = Songs(c.songs);
    host_.download_events().SongResReady(songs);
    // Cleared before the window is destroyed at the end of the round, so that the channel keeps no
    // dead handle.
    channel_->*c.window = nullptr;

    ASSERT_EQ(window.received.size(), c.delivered ? 1u : 0u);
    if (c.delivered && c.songs == 1) {
      // A single song is passed by its own address, not wrapped in a list.
      EXPECT_EQ(window.received[0], reinterpret_cast<WPARAM>(songs[0]));
    }
    if (c.delivered && c.songs > 1) {
      EXPECT_EQ(window.list_sizes, std::vector<size_t>{static_cast<size_t>(c.songs)});
    }
  }
}

TEST_F(ChannelEventsTest, SongResourcesForAClosedDialogWindowAreDropped) {
  HWND stale = nullptr;
  {
    // The inner scope destroys the window, which leaves a handle that once was valid.
    ResourceWindow window;
    stale = window.GetHWND();
  }
  // Puts the channel in the state of a dialog whose window went away without the field being
  // cleared.
  channel_->m_hSingleSongDlgWnd = stale;
  host_.download_events().SongResReady(Songs(1));
  channel_->m_hSingleSongDlgWnd = nullptr;
  EXPECT_FALSE(IsWindow(stale));
}

TEST_F(ChannelEventsTest, AScanThatAddedSongsOpensTheAddedSongsTip) {
  struct Case {
    int added;
    bool no_tip;
    bool opens;
  };
  // The tip needs both an added song and tips not switched off: 3 added opens it, 0 added does
  // not, and 3 added with no_tip set does not either.
  for (const Case c : {Case{3, false, true}, Case{0, false, false}, Case{3, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.added << " no tip " << c.no_tip);
    host_.config().SetConfigBool("localmusiclib", "istiprecotip", c.no_tip);
    if (c.opens) host_.OnModal("RecoTipDialog", CloseDialog);
    host_.local_music_events().ScanFinish(c.added);
    EXPECT_EQ(host_.pending_modal_actions(), 0);
  }
}

TEST_F(ChannelEventsTest, MainFrameActivationChecksTheNetwork) {
  // The check happens while the notification is handled, so the recorded call can be inspected
  // without running the loop.
  host_.main_frame_events().MainFrameActivate(1);
  EXPECT_TRUE(host_.net().Called("IsConnected"));
}

}  // namespace
