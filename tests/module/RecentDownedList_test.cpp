/*
 * Drives the page of finished downloads against a scripted host. A test fills the host's
 * downloaded list, makes the page with Create and then acts as the user, through list events, menu
 * choices and control notifications, or as the host, through download and phone events. Results
 * are read from the controls, a recording canvas, the calls logged by the scripted data and the
 * messages caught by a probe. Changes to the task list come before the event that announces them,
 * because the page reads the list when the event arrives.
 */
#include "tasks/RecentDownedList.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "local/LocalPages.h"
#include "TestHost.h"
#include "datadef/SongListBase.h"
#include "ui/Button.h"
#include "ui/List.h"
#include "ui/ListElement.h"
#include "ui/ListHeader.h"
#include "ui/ListHeaderItem.h"
#include "ui/Option.h"
#include "ui/RecordingCanvas.h"
#include "ui/TabLayout.h"

namespace {

constexpr const char* kDownloadObserver = "moddownloadobserver";
constexpr const char* kPhoneObserver = "modandroidmgrobserver";

class RecentDownedListTest : public testing::Test {
 protected:
  // The two songs become rows 0 and 1. The page is not made here, so that a test can first change
  // songs, marks or the phone's state.
  RecentDownedListTest() {
    host_.Find<CTabLayoutUI>("downloadrightwnd")->SelectItem("recentdownedpanel");
    sunny_ = AddFinished("晴天", "周杰伦", RealFile("a/晴天.mp3"));
    rice_ = AddFinished("稻香", "周杰伦", RealFile("A/稻香.mp3"));
  }

  // The page works on the host's controls and events, so it has to go while host_ still stands.
  ~RecentDownedListTest() override { page_.reset(); }

  // Changes only the path in a copy of the task's own resource, so the rest, such as the size
  // shown as 4.00MB, stays as the host made it.
  CSongInfoBase* AddFinished(const std::string& name, const std::string& artist,
                             const std::string& path) {
    CSongInfoBase* task = host_.download().AddTask(kListDownloaded, name, artist);
    CLocalResource local = *task->GetLocalRes();
    local.SetPath(path);
    task->SetLocalRes(&local);
    return task;
  }

  // The file must really exist, because several menu entries depend on that. The temporary stream
  // closes at the end of its statement, so the file is complete when the path is returned.
  std::string RealFile(const std::string& name) {
    const std::string path = host_.temp_dir() + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "x";
    return path;
  }

  ScriptedDownloadData& download() { return host_.download(); }
  ScriptedAndroid& phone() { return host_.phone(); }
  CListUI* list() { return host_.Find<CListUI>("RecentDownedList"); }
  COptionUI* nav() { return host_.Find<COptionUI>("btn_Downloaded"); }

  void Create() { page_ = std::make_unique<CRecentDownedList>(); }

  // Looks the row up anew on each call, since events can rebuild the rows and leave an older
  // pointer stale.
  CListElementUI* Row(int index) {
    return ui::ControlAs<CListElementUI>(list()->GetItemAt(index));
  }

  void Fire(int row, int type, int key = 0) {
    TEventUI event;
    event.Type = type;
    event.chKey = key;
    list()->FireItemEvent(row, event);
  }

  void Notify(const std::string& type, CControlUI* sender, WPARAM wparam = 0, LPARAM lparam = 0) {
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = sender;
    msg.wParam = wparam;
    msg.lParam = lparam;
    host_.main_frame().Notify(msg);
  }

  // The choice is queued before the notification because the menu opens and is answered inside
  // Notify. An id of 0 picks no command, which lets a test just inspect the menu.
  void ChooseFromMenu(int id) {
    host_.menus().ChooseNext(id);
    Notify("menu", list());
  }

  // Ids of the disabled entries of the last menu; 1 stands for the submenu.
  std::vector<int> DisabledInLastMenu() {
    std::vector<int> disabled;
    for (const JxMenuItem& item : host_.menus().last()->menu.Items()) {
      if (!item.IsEnabled()) disabled.push_back(item.GetId() == 0 ? 1 : item.GetId());
    }
    return disabled;
  }

  // Reads the marks of the list rows. The tasks keep their own mark in IsChecked, so tests that
  // care about both check both.
  std::vector<bool> RowChecks() {
    std::vector<bool> checks;
    for (int i = 0; i < list()->GetCount(); ++i) checks.push_back(list()->GetItemCheck(i));
    return checks;
  }

  TestHost host_;
  CSongInfoBase* sunny_ = nullptr;
  CSongInfoBase* rice_ = nullptr;
  std::unique_ptr<CRecentDownedList> page_;
};

TEST_F(RecentDownedListTest, BuildsHeaderRowsAndNavigationText) {
  Create();
  CListHeaderUI* header = list()->GetHeader();
  ASSERT_EQ(header->GetCount(), 5);
  const std::vector<std::pair<std::string, int>> expected = {
      {"歌曲", 165}, {"歌手", 88}, {"专辑", 82}, {"大小", 75}, {"完成时间", 85}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(header->GetHeaderItem(i)->GetText(), expected[i].first);
    EXPECT_EQ(header->GetHeaderItem(i)->GetMinWidth(), expected[i].second);
    EXPECT_EQ(header->GetHeaderItem(i)->GetMaxWidth(), 250);
  }
  EXPECT_EQ(list()->GetCount(), 2);
  EXPECT_TRUE(list()->IsMultiSelect());
  EXPECT_EQ(nav()->GetText(), "已下载(2)");
  EXPECT_FALSE(list()->IsShowCheckBox());
}

TEST_F(RecentDownedListTest, CheckColumnNeedsCheckModeAndAConnectedPhone) {
  struct Case {
    bool check_mode;
    int state;
    bool shown;
  };
  // Both conditions have to hold: check mode without a connection (state 6) hides the column, and
  // so does a connection (state 1) without check mode.
  for (const Case& c : {Case{true, 1, true}, Case{false, 1, false}, Case{true, 6, false}}) {
    phone().check_mode = c.check_mode;
    phone().state = c.state;
    Create();
    EXPECT_EQ(list()->IsShowCheckBox(), c.shown) << c.check_mode << "/" << c.state;
    // Assigning a new page would construct it before the old one is destroyed, so without this
    // reset two pages would handle the same controls for a while.
    page_.reset();
  }
}

TEST_F(RecentDownedListTest, DrawsNumberNameWithExtensionSizeAndFinishDate) {
  sunny_->SetFinishTime(JxLib::DateTime{2024, 3, 9, 10, 0, 0});
  CSongInfoBase* plain = AddFinished("无扩展名", "", "/music/noext");
  Create();
  list()->SelectItem(0, false);
  RecordingCanvas canvas;
  const RECT row = list()->GetItemRect(0);
  page_->DrawItem(canvas, row, Row(0));
  const TListInfoUI* info = list()->GetListInfo();
  const DrawOp* number = canvas.FindText("01");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->rect.left, info->rcColumn[0].left + 10);
  // The text starts 10 pixels inside the column and ends 20 before its right edge: in a column 165
  // wide it runs from 10 to 145.
  EXPECT_EQ(number->rect.right, info->rcColumn[0].left + 10 + RectWidth(info->rcColumn[0]) - 30);
  EXPECT_EQ(number->color, 0xFFBABABAu);
  const DrawOp* name = canvas.FindText("晴天.mp3");
  ASSERT_NE(name, nullptr);
  // The name begins where the number ends, by its measured width, so a longer number pushes the
  // name to the right.
  EXPECT_EQ(name->rect.left, number->rect.left + canvas.MeasureText("01", "Main.PlayControl").cx);
  const DrawOp* date = canvas.FindText("2024-03-09");
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->rect.left, info->rcColumn[4].left + 10);
  EXPECT_EQ(date->rect.right, info->rcColumn[4].right);
  EXPECT_NE(canvas.FindText("4.00MB"), nullptr);
  ASSERT_EQ(canvas.Images("process_uidownload_bk.png").size(), 1u) << "selected row";
  EXPECT_EQ(canvas.Images("process_uidownload_bk.png")[0]->rect, row);

  canvas.Clear();
  page_->DrawItem(canvas, list()->GetItemRect(2), Row(2));
  EXPECT_NE(canvas.FindText("无扩展名"), nullptr) << "a file name without '.' adds nothing";
  EXPECT_TRUE(canvas.Images("process_uidownload_bk.png").empty()) << "not selected";

  host_.phone_events().PhoneCheckBoxShow(true);
  canvas.Clear();
  page_->DrawItem(canvas, row, Row(0));
  // With the check box shown the number starts at 24 instead of 10, which leaves 14 pixels more
  // for the box.
  EXPECT_EQ(canvas.FindText("01")->rect.left, info->rcColumn[0].left + 24);

  // The row outlives the file information it was built from, so drawing has to check for it again
  // each time.
  plain->SetLocalRes(nullptr);
  canvas.Clear();
  page_->DrawItem(canvas, list()->GetItemRect(2), Row(2));
  EXPECT_TRUE(canvas.ops().empty()) << "a task without a local file draws nothing";
}

TEST_F(RecentDownedListTest, ToolTipHasFiveLines) {
  sunny_->SetAlbum("叶惠美");
  Create();
  EXPECT_EQ(list()->GetItemToolTip(0, POINT{}),
            "歌名:  晴天\n歌手:  周杰伦\n专辑:  叶惠美\n大小:  4.00MB\n本地路径:  " +
                sunny_->GetLocalRes()->GetPath());
}

TEST_F(RecentDownedListTest, MenuEnablingBySelectionFilesAndFolders) {
  // Row 2 names a file in folder a that is never written, and row 3 is a real file in folder b.
  // Together with row 0 they give the mixes of folders and files used below.
  AddFinished("不在", "", host_.temp_dir() + "a/不在.mp3");
  AddFinished("别处", "", RealFile("b/别处.mp3"));
  Create();
  struct Case {
    std::vector<int> rows;
    std::vector<int> disabled;
    const char* why;
  };
  // Opening the folder (41002) needs a single folder and an existing file. Copying to the phone
  // (41500) and deleting from disk (41003) need at least one existing file, so rows 0 and 2
  // together allow everything, while row 2 alone loses these three. The settings entry stays
  // enabled even with nothing selected.
  const std::vector<Case> cases = {
      {{}, {41000, 1, 41002, 41500, 41001, 41003, 41004}, "nothing selected"},
      {{0, 2}, {}, "one folder, one file exists"},
      {{2}, {41002, 41500, 41003}, "no file exists"},
      {{0, 3}, {41002}, "two folders"},
  };
  for (const Case& c : cases) {
    list()->SetSelectedIndices(c.rows);
    ChooseFromMenu(0);
    EXPECT_EQ(DisabledInLastMenu(), c.disabled) << c.why;
  }
  std::vector<std::string> texts;
  for (const JxMenuItem& item : host_.menus().last()->menu.Items()) texts.push_back(item.GetText());
  EXPECT_EQ(texts, (std::vector<std::string>{"播放歌曲", "添加到播放列表", "打开文件所在目录",
                                             "复制到手机", "从列表删除", "从本地删除", "重新下载",
                                             "下载设置"}));
}

TEST_F(RecentDownedListTest, FolderComparisonIgnoresCaseForWindowsPaths) {
  CLocalResource local = *sunny_->GetLocalRes();
  local.SetPath("D:\\Music\\Pop\\晴天.mp3");
  sunny_->SetLocalRes(&local);
  local.SetPath("d:\\music\\POP\\稻香.mp3");
  rice_->SetLocalRes(&local);
  AddFinished("真", "", RealFile("c/真.mp3"));
  Create();
  list()->SetSelectedIndices({0, 1});
  ChooseFromMenu(0);
  EXPECT_EQ(DisabledInLastMenu(), (std::vector<int>{41002, 41500, 41003})) << "files missing";
  // Row 2 does exist, which brings copying and deleting back; opening the folder stays disabled
  // because the selection now spans two folders.
  list()->SetSelectedIndices({0, 1, 2});
  ChooseFromMenu(0);
  EXPECT_EQ(DisabledInLastMenu(), std::vector<int>{41002}) << "D:\\Music\\Pop\\ and c/ differ";
}

TEST_F(RecentDownedListTest, RemoveFromListAsksWithoutTheUnfinishedWording) {
  Create();
  list()->SetSelectedIndices({1});
  // The answer has to be queued before the command, because the question is asked while the menu
  // choice is being handled. Here 0 refuses and 3 agrees.
  host_.os().AnswerNextBox(0);
  ChooseFromMenu(41001);
  ASSERT_NE(host_.os().last_box(), nullptr);
  EXPECT_EQ(host_.os().last_box()->text, "当前歌曲：周杰伦 - 稻香\n确定要删除任务吗？");
  EXPECT_FALSE(download().Called("RemoveTasks")) << "refused";

  MessageProbe& probe = host_.Probe(kPhoneObserver);
  host_.os().AnswerNextBox(3);
  ChooseFromMenu(41001);
  EXPECT_EQ(download().Last("RemoveTasks")->Text(), "RemoveTasks(已下载,1)");
  EXPECT_EQ(download().Last("AdjustCheckedCount")->Text(), "AdjustCheckedCount(已下载,-1)");
  // One box from the refused attempt and one from the confirmed one, so neither command asked
  // twice.
  EXPECT_EQ(host_.os().boxes().size(), 2u) << "asked once per command";
  ASSERT_EQ(probe.WithId(phone_events::PhoneCheckBoxShow.id).size(), 1u)
      << "the phone learns of the removal";
  EXPECT_EQ(probe.WithId(phone_events::PhoneCheckBoxShow.id)[0].Text(0), "true");
}

TEST_F(RecentDownedListTest, DeleteFromDiskAsksTheFileQuestion) {
  Create();
  list()->SetSelectedIndices({0, 1});
  // In state 4 the deleted songs are reported to the phone directly; in the previous test, which
  // leaves the state alone, a message is posted instead.
  phone().state = 4;
  host_.os().AnswerNextBox(0);
  ChooseFromMenu(41003);
  EXPECT_FALSE(download().Called("DeleteTasksWithFiles"));
  const os::MessageBoxRequest* box = host_.os().last_box();
  EXPECT_EQ(box->text, "真的要删除文件吗？删除后本地文件将无法找回。");
  EXPECT_EQ(box->caption, "删除");
  EXPECT_EQ(box->height, 154);
  host_.os().AnswerNextBox(3);
  ChooseFromMenu(41003);
  EXPECT_EQ(download().Last("DeleteTasksWithFiles")->Text(), "DeleteTasksWithFiles(已下载,0,1,0)");
  EXPECT_EQ(phone().Last("ReportSongs")->Text(), "ReportSongs(晴天|稻香,0)") << "state 4: direct";
}

TEST_F(RecentDownedListTest, OtherMenuCommands) {
  host_.playlists().groups["列表组1"] = {"默认列表"};
  host_.playlists().groups["列表组2"] = {"跑步"};
  Create();
  // Row 1 is selected before row 0, and that order is kept: playing and opening the folder use
  // only the first selected row, while downloading again and copying take 1 and then 0.
  list()->SetSelectedIndices({1, 0});
  ChooseFromMenu(41000);
  EXPECT_EQ(download().Last("PlayTasks")->Text(), "PlayTasks(已下载,1)");
  ChooseFromMenu(41002);
  EXPECT_EQ(download().Last("OpenRowFolder")->Text(), "OpenRowFolder(已下载,1)");
  ChooseFromMenu(41004);
  EXPECT_EQ(download().Last("RedownloadTasks")->Text(), "RedownloadTasks(已下载,1,0,0)");
  ChooseFromMenu(41500);
  EXPECT_EQ(download().Last("DownloadToPhone")->args[0], "稻香|晴天");
  // Id 43000 leads to the list in the second group and 41007 to the default list of the first, so
  // the page has to map menu ids back to list names.
  ChooseFromMenu(43000);
  EXPECT_EQ(host_.playlists().Last("AddSongsToList")->args[1], "跑步");
  ChooseFromMenu(41007);
  EXPECT_EQ(host_.playlists().Last("AddSongsToList")->args[1], "默认列表");
  ChooseFromMenu(41005);
  EXPECT_EQ(host_.main_frame().calls().back(), "ShowSettingsPage(4,-1,-1)");
}

TEST_F(RecentDownedListTest, NewPlayListReadsTheSongsOnceNamed) {
  // The host answers message 26 with a name; the task list may change while
  // it asks, so the songs are read afterwards.
  class Namer : public IMessageObserver {
   public:
    Namer(std::string name, ScriptedDownloadData& download)
        : name_(std::move(name)), download_(download) {}
    void OnMessage(int id, JxLib::ArgumentList& args) override {
      // Both arguments are read below, so a shorter message is ignored.
      if (id != 26 || args.size() < 2) return;
      group_ = args[0].ToString();
      // Emptying the log at the moment of naming means that a GetSongsAt found at the end can only
      // have come afterwards.
      download_.ClearCalls();
      if (auto* out = JxLib::ReadPointer<std::string>(args, 1)) *out = name_;
    }
    std::string name_;
    ScriptedDownloadData& download_;
    std::string group_;
  };
  Create();
  list()->SetSelectedIndices({1, 0});
  Namer namer("新列表", download());
  host_.messages().RegisterObserver("mainframe_1", &namer, 2);
  ChooseFromMenu(41006);
  EXPECT_EQ(namer.group_, "列表组2");
  EXPECT_TRUE(download().Called("GetSongsAt")) << "songs read after the naming";
  // The whole log is compared, so the order is part of the check: the songs are added in selection
  // order, then the list is saved, the group refreshed and the new list selected.
  EXPECT_EQ(host_.playlists().Texts(),
            (std::vector<std::string>{"AddSongsToList(列表组2,新列表,稻香|晴天,-1,1)",
                                      "SaveList(列表组2,新列表)", "RefreshGroup(列表组2)",
                                      "SelectList(列表组2,新列表)"}));
  host_.playlists().ClearCalls();
  // An empty name is what the page gets when the user names nothing.
  namer.name_.clear();
  ChooseFromMenu(41006);
  EXPECT_TRUE(host_.playlists().calls().empty()) << "no name, no list";
  // The observer is a local object, so the host has to drop its pointer before the test ends.
  host_.messages().UnregisterObserver("mainframe_1", &namer);
}

TEST_F(RecentDownedListTest, ToolbarHeaderAndRowEvents) {
  Create();
  Notify("click", host_.Find("downloadedplayall"));
  EXPECT_EQ(download().Last("PlayTasks")->Text(), "PlayTasks(已下载,0,1)");
  Notify("click", nav());
  EXPECT_EQ(download().Last("ShowSongList")->Text(), "ShowSongList(已下载)");
  host_.os().AnswerNextBox(0);
  Notify("click", host_.Find("downloadeddeleteall"));
  EXPECT_EQ(host_.os().last_box()->text, "确定要全部删除任务吗？");

  // The first three columns sort by their own index, but size and finish time use 1003 and 1006,
  // so the column number cannot simply be passed on.
  const std::vector<std::pair<int, std::string>> keys = {
      {0, "0"}, {1, "1"}, {2, "2"}, {3, "1003"}, {4, "1006"}};
  for (const auto& [column, key] : keys) {
    Notify("headerclick", list()->GetHeader()->GetHeaderItem(column));
    EXPECT_EQ(download().Last("SortSongList")->args[1], key) << column;
  }

  Fire(1, UIEVENT_DBLCLICK);
  EXPECT_EQ(download().Last("PlayTasks")->Text(), "PlayTasks(已下载,1)");
  list()->SetSelectedIndices({0});
  host_.os().AnswerNextBox(0);
  Fire(0, UIEVENT_KEYDOWN, VK_DELETE);
  EXPECT_EQ(host_.os().last_box()->text, "当前歌曲：周杰伦 - 晴天\n确定要删除任务吗？");
  // Clicking the box reports the row and its new mark: row 1, now checked.
  list()->ClickItemCheck(1);
  EXPECT_EQ(download().Last("HandleListCheck")->Text(), "HandleListCheck(已下载,1,1)");
}

TEST_F(RecentDownedListTest, LastSongLeavingShowsTheEmptyPage) {
  Create();
  MessageProbe& probe = host_.Probe(kDownloadObserver);
  // The higher row goes first, so that removing it does not shift the other.
  download().RemoveTaskAt(kListDownloaded, 1);
  download().RemoveTaskAt(kListDownloaded, 0);
  host_.download_events().TasksDeleted(std::string(kListDownloaded), std::vector<int>{0, 1});
  EXPECT_EQ(host_.RightPage(), "downloadedemptywnd");
  EXPECT_EQ(list()->GetCount(), 0);
  EXPECT_EQ(nav()->GetText(), "已下载");
  EXPECT_EQ(probe.TextsOf(download_events::PageCreate.id),
            std::vector<std::string>{"DownloadedEmpty"});
  ASSERT_EQ(probe.WithId(download_events::PageShow.id).size(), 1u);
  EXPECT_EQ(probe.WithId(download_events::PageShow.id)[0].Text(1), "true");
  // The reload is left to a timer, so it is looked for only after the clock has moved on.
  host_.AdvanceBy(std::chrono::milliseconds(100));
  EXPECT_EQ(probe.TextsOf(download_events::PageReload.id),
            std::vector<std::string>{"DownloadedEmpty"});

  probe.Clear();
  // The list is still empty, so this event would bring up the empty page again; without a
  // connection there is nothing to load and no page is requested.
  host_.net().connected = false;
  host_.download_events().TasksDeleted(std::string(kListDownloaded), std::vector<int>{});
  EXPECT_TRUE(probe.WithId(download_events::PageCreate.id).empty()) << "offline: no page is made";
}

TEST_F(RecentDownedListTest, ArrivalsAndDeparturesRebuildTheRows) {
  Create();
  // Another page is put in front so that the switch back to the list can be seen.
  host_.Find<CTabLayoutUI>("downloadrightwnd")->SelectItem("downloadedemptywnd");
  // Only the task is marked, not a row: the rebuilt rows must take their marks from the tasks. The
  // new song is appended, so this one keeps row 1.
  rice_->SetChecked(true);
  phone().check_mode = true;
  AddFinished("夜曲", "", "/music/夜曲.mp3");
  host_.download_events().TasksMoved(kListDownloading, {0}, kListDownloaded, 0);
  EXPECT_EQ(list()->GetCount(), 3);
  EXPECT_EQ(nav()->GetText(), "已下载(3)");
  EXPECT_EQ(host_.RightPage(), "recentdownedpanel");
  EXPECT_TRUE(nav()->IsSelected()) << "the navigation names the page in front";
  EXPECT_FALSE(host_.Find<COptionUI>("btn_Downloading")->IsSelected());
  EXPECT_EQ(RowChecks(), (std::vector<bool>{false, true, false})) << "marks kept after rebuilding";

  download().RemoveTaskAt(kListDownloaded, 2);
  host_.download_events().TasksMoved(kListDownloaded, {2}, kListDownloading, 0);
  EXPECT_EQ(list()->GetCount(), 2) << "rows that leave the list go too";

  // The event names the other list, so the count in the navigation text has to stay at 2.
  host_.download_events().TaskInserted(std::string(kListDownloading), 0, 0, std::string());
  EXPECT_EQ(nav()->GetText(), "已下载(2)") << "another list";
}

TEST_F(RecentDownedListTest, AnInsertionShiftsTheMarksAndMarksTheNewRows) {
  rice_->SetChecked(true);
  Create();
  list()->SelectItem(1, false);
  CSongInfoBase* added = AddFinished("夜曲", "", "/music/夜曲.mp3");
  added->SetChecked(true);
  CSongListBase* songs = nullptr;
  host_.download().GetSongList(kListDownloaded, songs);
  // Moves the appended song to the front, so the list reads new, 晴天, 稻香 and the marks have to
  // become true, false, true once the page follows.
  std::rotate(songs->GetSongInfoVector().begin(), songs->GetSongInfoVector().end() - 1,
              songs->GetSongInfoVector().end());

  // One row inserted at 0, which agrees with the list: three songs against two rows.
  host_.download_events().TaskInserted(kListDownloaded, 0, 1, "");

  EXPECT_EQ(RowChecks(), (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(list()->GetSelectedIndices().empty()) << "as after a rebuild";
  // The row that was 1 is now 2, and its stored index has to follow.
  EXPECT_EQ(Row(2)->GetIndex(), 2);
  EXPECT_EQ(nav()->GetText(), "已下载(3)");

  // Row 7 cannot exist in a list of three, so the page falls back to the list itself instead of
  // inserting.
  host_.download_events().TaskInserted(kListDownloaded, 7, 1, "");
  EXPECT_EQ(list()->GetCount(), 3) << "a message the list does not bear out rebuilds";
  EXPECT_EQ(RowChecks(), (std::vector<bool>{true, false, true}));
}

TEST_F(RecentDownedListTest, ShowListAndSelectMessages) {
  Create();
  host_.download_events().ShowList(std::string(kListDownloaded));
  EXPECT_TRUE(nav()->IsSelected());
  EXPECT_EQ(host_.RightPage(), "recentdownedpanel");
  host_.download_events().ShowList(std::string(kListDownloading));
  EXPECT_TRUE(nav()->IsSelected()) << "other names change nothing";
  // Unlike the name of the downloading list, this one takes the selection away from the navigation
  // button.
  host_.download_events().ShowList("DownloadArea");
  EXPECT_FALSE(nav()->IsSelected());

  // The selection keeps the order of the message, 1 before 0, and the same message for another
  // list leaves it alone.
  host_.download_events().TasksSelect(std::string(kListDownloaded), std::vector<int>{1, 0});
  EXPECT_EQ(list()->GetSelectedIndices(), (std::vector<int>{1, 0}));
  host_.download_events().TasksSelect(std::string(kListDownloading), std::vector<int>{0});
  EXPECT_EQ(list()->GetSelectedIndices(), (std::vector<int>{1, 0}));
}

TEST_F(RecentDownedListTest, RefreshPanelEnablesToolbarByContent) {
  Create();
  auto* play_all = host_.Find<CButtonUI>("downloadedplayall");
  page_->RefreshPanel();
  EXPECT_TRUE(play_all->IsEnabled());
  // The songs are removed without any event, so the buttons can only change because RefreshPanel
  // reads the list again.
  download().RemoveTaskAt(kListDownloaded, 1);
  download().RemoveTaskAt(kListDownloaded, 0);
  page_->RefreshPanel();
  EXPECT_FALSE(play_all->IsEnabled());
  EXPECT_FALSE(host_.Find<CButtonUI>("downloadeddeleteall")->IsEnabled());
}

TEST_F(RecentDownedListTest, PhoneKeysCheckFirstRowAndUncheckAllRows) {
  CSongInfoBase* twin = AddFinished("晴天", "周杰伦", "/music/twin.mp3");
  // The shared rid gives both songs one phone key although their paths differ.
  twin->SetRid(sunny_->GetRid());
  Create();
  const std::string key = SongPhoneKey(sunny_);
  // A repeated key checks the same first row again and does not move on to the twin in row 2; a
  // key no song has is passed over.
  host_.phone_events().PhoneSongsState("", std::vector<std::string>{key, key, "x.1"}, 0);
  EXPECT_EQ(RowChecks(), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(sunny_->IsChecked());
  EXPECT_FALSE(twin->IsChecked());

  // Task and row are marked separately, so both are set here and both must be cleared, this time
  // for each row with the key.
  twin->SetChecked(true);
  list()->SetItemCheck(2, true);
  host_.phone_events().PhoneSongsExist("", std::vector<std::string>{key});
  EXPECT_EQ(RowChecks(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(twin->IsChecked());

  rice_->SetChecked(true);
  list()->SetItemCheck(1, true);
  // Carries no keys and clears the marks of rows and tasks alike.
  host_.phone_events().PhoneSelectionClear();
  EXPECT_EQ(RowChecks(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(rice_->IsChecked());
}

// UpdatePhoneMarks chooses by the phone's state: 1 does nothing, 6 reports the songs to the phone
// with the given mark, and 0 posts a message that shows the check boxes.
TEST_F(RecentDownedListTest, PhoneMarksByState) {
  Create();
  MessageProbe& probe = host_.Probe(kPhoneObserver);
  phone().state = 1;
  page_->UpdatePhoneMarks({0}, false);
  EXPECT_TRUE(phone().calls().empty());
  EXPECT_TRUE(probe.messages().empty()) << "a connected phone keeps its marks";
  phone().state = 6;
  page_->UpdatePhoneMarks({1}, true);
  EXPECT_EQ(phone().Last("ReportSongs")->Text(), "ReportSongs(稻香,1)");
  phone().state = 0;
  page_->UpdatePhoneMarks({0}, false);
  // A count of one also proves that state 6 posted no message, since the probe has been collecting
  // from the start.
  ASSERT_EQ(probe.messages().size(), 1u);
  EXPECT_EQ(probe.messages()[0].id, phone_events::PhoneCheckBoxShow.id);
  EXPECT_EQ(probe.messages()[0].Text(0), "true") << "message 13 carries true, as listed";
}

TEST_F(RecentDownedListTest, CheckColumnFollowsThePhone) {
  rice_->SetChecked(true);
  Create();
  // The phone's fields are set before the event because the page reads them while handling it.
  phone().check_mode = true;
  phone().state = 1;
  host_.phone_events().PhoneConnectChanged(true);
  EXPECT_TRUE(list()->IsShowCheckBox());
  EXPECT_EQ(RowChecks(), (std::vector<bool>{false, true}));
  // Check mode and state are unchanged, so the false in the event is enough to hide the column.
  host_.phone_events().PhoneConnectChanged(false);
  EXPECT_FALSE(list()->IsShowCheckBox());
}

}  // namespace
