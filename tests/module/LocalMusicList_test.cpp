/*
 * Exercises the song table of the local page against scripted music, phone, play list, download
 * and message-box services. The fixture makes a group of three songs with files on disk the
 * current list; tests build the page over it, then send row events, notifications or module
 * messages. Results are read from the list control, the song objects and the calls recorded by the
 * services. Check marks exist twice, on the rows and on the songs, and menu and box answers must
 * be queued before the action that asks for them.
 */
#include "local/LocalMusicList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "local/LocalPages.h"
#include "TestHost.h"
#include "datadef/SongListBase.h"
#include "ui/List.h"
#include "ui/ListElement.h"
#include "ui/ListHeader.h"
#include "ui/ListHeaderItem.h"
#include "ui/RecordingCanvas.h"
#include "ui/TabLayout.h"

namespace {

constexpr const char* kPhoneObserver = "modandroidmgrobserver";

// The host's answer to "name a new play list" (main-frame message 26);
// `while_naming` stands for what happens during the host's modal question.
class NewListNamer : public IMessageObserver {
 public:
  explicit NewListNamer(std::string name, std::function<void()> while_naming = {})
      : name_(std::move(name)), while_naming_(std::move(while_naming)) {}
  // Runs while the sender waits for the name. args[0] is the group and args[1] a pointer to the
  // string that receives the answer, so shorter messages are ignored. The callback runs before the
  // name is written, which places its changes inside the question.
  void OnMessage(int id, JxLib::ArgumentList& args) override {
    if (id != 26 || args.size() < 2) return;
    group_ = args[0].ToString();
    if (while_naming_) while_naming_();
    if (auto* out = JxLib::ReadPointer<std::string>(args, 1)) *out = name_;
  }
  const std::string& group() const { return group_; }

 private:
  std::string name_;
  std::function<void()> while_naming_;
  std::string group_;
};

class LocalMusicListTest : public testing::Test {
 protected:
  // Fixes what the row numbers mean: rows 0 and 1 have their files in folder a, row 2 in folder b.
  // The menu tests rely on that split and on the files being present.
  LocalMusicListTest() {
    auto* tabs = host_.Find<CTabLayoutUI>("downloadrightwnd");
    tabs->SelectItem("localmusicpanel");
    pop_ = local().AddGroup("Pop", kListKindDirectory);
    sunny_ = local().AddSong(pop_, "晴天", "周杰伦", "叶惠美", RealFile("a/晴天.mp3"));
    rice_ = local().AddSong(pop_, "稻香", "周杰伦", "魔杰座", RealFile("a/稻香.mp3"));
    other_ = local().AddSong(pop_, "夜曲", "周杰伦", "十一月", RealFile("b/夜曲.mp3"));
    local().SetCurListDirect(pop_);
  }

  // page_ is declared after host_ and would be destroyed first anyway; the rule to keep is that
  // the page goes while the host still exists.
  ~LocalMusicListTest() override { page_.reset(); }

  // Returns the path of a file that exists when the call returns. The name is appended directly to
  // temp_dir(), so that value has to end in a separator. The file holds one byte; the sizes the
  // tests expect come from the scripted song data and not from disk.
  std::string RealFile(const std::string& name) {
    const std::string path = host_.temp_dir() + name;
    // An ofstream does not create missing folders, so the parent has to be there first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "x";
    return path;
  }

  ScriptedLocalMusicData& local() { return host_.local(); }
  ScriptedAndroid& phone() { return host_.phone(); }
  CListUI* list() { return host_.Find<CListUI>("localmusicList"); }

  // Assigning over an existing page would construct the new one before destroying the old, so
  // tests that build a second page reset page_ first.
  void Create() { page_ = std::make_unique<CLocalMusicList>(); }

  // Goes through the main frame with the list as sender. Unlike a right press it carries no row or
  // point.
  void Notify(const std::string& type) {
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = list();
    host_.main_frame().Notify(msg);
  }

  bool NoticeOn() {
    // The setting counts as on when it is absent, both through the default passed here and through
    // the initial value.
    bool on = true;
    host_.config().GetConfigBool("App", "ShowLocalNotice", on, true);
    return on;
  }

  CListElementUI* Row(int index) {
    return ui::ControlAs<CListElementUI>(list()->GetItemAt(index));
  }

  // A point inside column `column` of row `row`.
  POINT CellPoint(int row, int column) {
    const RECT& cell = list()->GetListInfo()->rcColumn[column];
    const RECT item = list()->GetItemRect(row);
    return POINT{(cell.left + cell.right) / 2, (item.top + item.bottom) / 2};
  }

  void Fire(int row, int type, POINT point = {}, int key = 0) {
    TEventUI event;
    event.Type = type;
    event.ptMouse = point;
    event.chKey = key;
    list()->FireItemEvent(row, event);
  }

  // The order of the rows is kept and reaches the commands: {1, 0} later yields RemoveSongs(1,0).
  void Select(std::vector<int> rows) { list()->SetSelectedIndices(rows); }

  // Right-clicks `row` (keeping the selection) and answers the menu with `id`.
  void ChooseFromMenu(int row, int id, int column = 0) {
    host_.menus().ChooseNext(id);
    // The point matters here because the edit command remembers which column was pressed.
    Fire(row, UIEVENT_RBUTTONDOWN, CellPoint(row, column));
  }

  // Enabled flags of the top-level menu positions 0..10.
  std::vector<bool> LastMenuEnabling() {
    std::vector<bool> enabled;
    const ShownMenu* shown = host_.menus().last();
    if (!shown) return enabled;
    for (const JxMenuItem& item : shown->menu.Items()) enabled.push_back(item.IsEnabled());
    return enabled;
  }

  // Reads the marks of the rows, which are kept apart from CSongInfoBase::IsChecked; the tests
  // check that the two agree.
  std::vector<bool> RowChecks() {
    std::vector<bool> checks;
    for (int i = 0; i < list()->GetCount(); ++i) checks.push_back(list()->GetItemCheck(i));
    return checks;
  }

  // Changes only what the phone reports and sends no message. A page that already exists notices
  // it once a phone event arrives.
  void ConnectPhone() {
    phone().attached = true;
    phone().state = 1;
  }

  TestHost host_;
  CSongListBase* pop_ = nullptr;
  CSongInfoBase* sunny_ = nullptr;
  CSongInfoBase* rice_ = nullptr;
  CSongInfoBase* other_ = nullptr;
  std::unique_ptr<CLocalMusicList> page_;
};

TEST_F(LocalMusicListTest, HeaderHasFiveColumnsWithTheirLimits) {
  Create();
  CListHeaderUI* header = list()->GetHeader();
  ASSERT_EQ(header->GetCount(), 5);
  const std::vector<std::pair<std::string, int>> expected = {
      {"歌曲", 120}, {"歌手", 85}, {"专辑", 85}, {"大小", 75}, {"添加时间", 85}};
  for (int i = 0; i < 5; ++i) {
    CListHeaderItemUI* item = header->GetHeaderItem(i);
    EXPECT_EQ(item->GetName(), expected[i].first);
    EXPECT_EQ(item->GetText(), expected[i].first);
    EXPECT_EQ(item->GetMinWidth(), expected[i].second);
    EXPECT_EQ(item->GetMaxWidth(), 250);
    EXPECT_EQ(item->GetNormalImage(), "list_netsong_head_1.png");
    EXPECT_EQ(item->GetSepImage(), "list_netsong_headsep.png");
  }
  EXPECT_EQ(header->GetBkImage(), "img_uidown_headerbk.png");
  EXPECT_TRUE(list()->IsMultiSelect());
  EXPECT_TRUE(list()->IsAcceptDrop());
  // The header belongs to the host's window and keeps its columns after the page is gone, so the
  // second page must find 5 and not make it 10.
  page_.reset();
  Create();
  EXPECT_EQ(list()->GetHeader()->GetCount(), 5) << "a second page adds no columns";
}

TEST_F(LocalMusicListTest, CheckColumnNeedsAnAttachedPhoneInStateOne) {
  struct Case {
    bool attached;
    int state;
    bool shown;
  };
  // Being attached is not enough, and neither is state 1 alone; the other two cases each break one
  // of the conditions.
  for (const Case& c : {Case{true, 1, true}, Case{false, 1, false}, Case{true, 4, false}}) {
    phone().attached = c.attached;
    phone().state = c.state;
    Create();
    EXPECT_EQ(list()->IsShowCheckBox(), c.shown) << c.attached << "/" << c.state;
    EXPECT_EQ(list()->GetHeader()->GetHeaderItem(0)->IsShowCheckBox(), c.shown);
    // The next pass needs a new page, as the column is decided during construction here.
    page_.reset();
  }
}

TEST_F(LocalMusicListTest, RowsFollowTheCurrentListWithTheirCheckMarks) {
  // Marked before the page exists, so the row mark has to be taken over from the song when the
  // list is filled.
  rice_->SetChecked(true);
  Create();
  EXPECT_EQ(RowChecks(), (std::vector<bool>{false, true, false}));
  local().SetCurListDirect(nullptr);
  // The list was emptied of its source without notice; this message makes the page read the
  // current list again.
  host_.local_music_events().LocalSongChanged(0, 0);
  EXPECT_EQ(list()->GetCount(), 0) << "no current list, no rows";
}

TEST_F(LocalMusicListTest, DrawsNumberTitleWithExtensionAndColumns) {
  sunny_->SetAddedTime(1700000000);  // 2023-11-14 UTC
  Create();
  RecordingCanvas canvas;
  const RECT row = list()->GetItemRect(0);
  page_->DrawItem(canvas, row, Row(0));
  const TListInfoUI* info = list()->GetListInfo();
  // Rows are numbered from 1 with two digits, so index 0 shows "01".
  const DrawOp* number = canvas.FindText("01");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->rect.left, info->rcColumn[0].left + 10);
  EXPECT_EQ(number->rect.top, row.top + 15);
  EXPECT_EQ(number->rect.bottom, row.top + 30);
  EXPECT_EQ(number->color, 0xFFBABABAu);
  EXPECT_EQ(number->format, 0x8824u);
  const DrawOp* title = canvas.FindText("晴天.mp3");
  ASSERT_NE(title, nullptr);
  // The title has no fixed position: it starts 5 after the measured width of the number, so a
  // wider number pushes it to the right.
  EXPECT_EQ(title->rect.left,
            number->rect.left + canvas.MeasureText("01", "Main.PlayControl").cx + 5);
  EXPECT_EQ(title->color, 0xFF666666u);
  // The scripted size of 3145728 bytes is 3 x 1024 x 1024, which gives "3.00MB".
  for (const char* text : {"周杰伦", "叶惠美", "3.00MB", "2023-11-14"}) {
    EXPECT_NE(canvas.FindText(text), nullptr) << text;
  }
  const DrawOp* date = canvas.FindText("2023-11-14");
  EXPECT_EQ(date->rect.left, info->rcColumn[4].left + 10);
  EXPECT_EQ(date->rect.right, info->rcColumn[4].right - 10);
  ASSERT_EQ(canvas.Images("process_uidownload_bk.png").size(), 1u);
  // The separator image begins on the last pixel line inside the row.
  EXPECT_EQ(canvas.Images("process_uidownload_bk.png")[0]->rect.top, row.bottom - 1);

  host_.phone_events().PhoneCheckBoxShow(true);
  // The earlier drawing also contains "01" at the old position and would be found instead of the
  // new one.
  canvas.Clear();
  page_->DrawItem(canvas, row, Row(0));
  // The check box moves the number from 10 to 24 after the column's left edge.
  EXPECT_EQ(canvas.FindText("01")->rect.left, info->rcColumn[0].left + 24) << "room for the box";
}

TEST_F(LocalMusicListTest, RowsWithoutALocalFileOrSongStayBlank) {
  CSongInfoBase* bare = local().AddSong(pop_, "无文件");
  bare->SetLocalRes(nullptr);
  Create();
  RecordingCanvas canvas;
  page_->DrawItem(canvas, list()->GetItemRect(3), Row(3));
  EXPECT_TRUE(canvas.ops().empty());
  // An element whose index lies past the four songs of the list; drawing it must neither read
  // beyond the songs nor paint anything.
  CListElementUI stray;
  stray.SetIndex(7);
  page_->DrawItem(canvas, list()->GetItemRect(0), &stray);
  EXPECT_TRUE(canvas.ops().empty());
}

TEST_F(LocalMusicListTest, FormatNames) {
  // The trailing blanks after three of the names are part of the expected result. Codes without a
  // name give an empty string, which the tooltip uses to leave out its format line.
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "WMA"}, {2, "MP3"}, {3, "APE"},    {4, "FLAC"},    {5, "CD"},     {6, "WAVE"}, {7, "OGG"},
      {8, ""},    {9, "AC3"}, {10, "M4A  "}, {11, "MIDI  "}, {12, "TTA  "}, {13, ""},    {0, ""}};
  for (const auto& [code, text] : cases) EXPECT_EQ(CLocalMusicList::FormatName(code), text) << code;
}

TEST_F(LocalMusicListTest, ToolTipLines) {
  struct Case {
    int format;
    int length_ms;
    std::string expected;
  };
  const std::string head = "歌名:  晴天\n歌手:  周杰伦\n专辑:  叶惠美\n";
  const std::string path = "本地路径:  " + sunny_->GetLocalRes()->GetPath();
  // Lines without a value disappear: 61000 ms becomes 1:01 and 5000 ms 0:05, while a length of 0
  // has no line. A format without a name drops the whole format line, sample rate and bit rate
  // included.
  const std::vector<Case> cases = {
      {kFormatMp3, 61000, head + "格式:  MP3  44100  320kbps  \n长度:  1:01\n" + path},
      {8, 0, head + path},
      {13, 5000, head + "长度:  0:05\n" + path},
  };
  Create();
  for (const Case& c : cases) {
    // Works on a copy that lives for one pass, and the tooltip is read within the same pass.
    CLocalResource res = *sunny_->GetLocalRes();
    res.SetFormat(c.format);
    res.SetLength(c.length_ms);
    res.SetSampleRate("44100");
    res.SetBps("320kbps");
    sunny_->SetLocalRes(&res);
    EXPECT_EQ(list()->GetItemToolTip(0, POINT{}), c.expected) << c.format;
  }
  sunny_->SetLocalRes(nullptr);
  // Without a local resource the album line comes last and ends without a line break.
  EXPECT_EQ(list()->GetItemToolTip(0, POINT{}), "歌名:  晴天\n歌手:  周杰伦\n专辑:  叶惠美");
}

TEST_F(LocalMusicListTest, HeaderClickSortsByColumnKey) {
  Create();
  // The key equals the column index except for the size column, where column 3 sorts by 100.
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "0"}, {1, "1"}, {2, "2"}, {3, "100"}, {4, "4"}};
  for (const auto& [column, key] : cases) {
    TNotifyUI msg;
    msg.sType = "headerclick";
    // The sender is the clicked header item and not the list; that is how the page learns which
    // column is meant.
    msg.pSender = list()->GetHeader()->GetHeaderItem(column);
    host_.main_frame().Notify(msg);
    ASSERT_NE(local().Last("SortCurList"), nullptr);
    EXPECT_EQ(local().Last("SortCurList")->args[0], key) << column;
  }
}

TEST_F(LocalMusicListTest, MenuEnablingFollowsTheSelection) {
  // These two paths are never created on disk, so rows 3 and 4 stand for missing files, again in
  // different folders.
  local().AddSong(pop_, "不在", "", "", host_.temp_dir() + "a/不在.mp3");
  local().AddSong(pop_, "也不在", "", "", host_.temp_dir() + "b/也不在.mp3");
  Create();
  struct Case {
    std::vector<int> rows;
    std::vector<int> disabled;
    const char* why;
  };
  // Position 10 is editing and needs exactly one row. Rows 0 and 2 lie in folders a and b, which
  // also switches off 3 and 4. With only missing files, position 6 is the one command that stays
  // enabled.
  const std::vector<Case> cases = {
      {{0}, {}, "one existing file"},
      {{0, 1}, {10}, "two rows cannot be edited together"},
      {{0, 2}, {3, 4, 10}, "two folders"},
      {{3, 4}, {0, 1, 3, 4, 7, 9, 10}, "only missing files: removing is what is left"},
  };
  for (const Case& c : cases) {
    Select(c.rows);
    host_.menus().ChooseNext(0);
    Notify("menu");
    std::vector<bool> expected(11, true);
    for (int position : c.disabled) expected[position] = false;
    std::vector<bool> shown = LastMenuEnabling();
    ASSERT_EQ(shown.size(), 11u);
    // Positions 2, 5 and 8 are separators, whose flags do not matter here, so they are made equal
    // before comparing.
    for (int position : {2, 5, 8}) shown[position] = expected[position];
    EXPECT_EQ(shown, expected) << c.why;
  }
  list()->UnSelectAllItems();
  Notify("menu");
  for (bool enabled : LastMenuEnabling()) EXPECT_FALSE(enabled) << "nothing selected";
}

TEST_F(LocalMusicListTest, NoMenuWhileBusyOrWithoutCurrentList) {
  Create();
  Select({0});
  local().SetWorkState(kLocalScanning);
  Notify("menu");
  // Idle again, so the second notification is held back by the missing current list and not by the
  // scan.
  local().SetWorkState(kLocalIdle);
  local().SetCurListDirect(nullptr);
  Notify("menu");
  EXPECT_TRUE(host_.menus().shown().empty());
}

TEST_F(LocalMusicListTest, PlayListSubmenuAndItsCommands) {
  host_.playlists().groups["列表组1"] = {"默认列表", "我的最爱"};
  host_.playlists().groups["列表组2"] = {"最近常听", "跑步"};
  host_.user().logged_in = true;
  Create();
  Select({1, 0});
  Notify("menu");
  // Position 1 of the menu carries the play list submenu.
  const std::vector<JxMenuItem>& sub = host_.menus().last()->menu.Items()[1].SubItems();
  std::vector<std::string> texts;
  for (const JxMenuItem& item : sub) texts.push_back(item.IsSeparator() ? "-" : item.GetText());
  // The first list of the second group is left out of the submenu, so ids count only the lists
  // shown: 48000 is the list the user sees first in that group, and 48001 already names none.
  EXPECT_EQ(texts,
            (std::vector<std::string>{"新建播放列表", "-", "默认列表", "我的最爱", "-", "跑步"}));

  ChooseFromMenu(1, 48000);
  ASSERT_NE(host_.playlists().Last("AddSongsToList"), nullptr);
  EXPECT_EQ(host_.playlists().Last("AddSongsToList")->args[1], "跑步");
  ChooseFromMenu(1, 45401);
  EXPECT_EQ(host_.playlists().Last("AddSongsToList")->args[1], "我的最爱");
  // Clears the two additions above, so that the full call sequence can be compared after the new
  // list has been named.
  host_.playlists().ClearCalls();
  ChooseFromMenu(1, 48001);
  EXPECT_FALSE(host_.playlists().Called("AddSongsToList")) << "no such list any more";

  // The songs are read once the list is named: the list may change meanwhile.
  NewListNamer namer("新列表", [this] { pop_->GetSongInfoVector()[1] = other_; });
  // The namer lives on the stack and must be unregistered before the test ends, or the message hub
  // would keep a dangling pointer.
  host_.messages().RegisterObserver("mainframe_1", &namer, 2);
  ChooseFromMenu(1, 45007);
  host_.messages().UnregisterObserver("mainframe_1", &namer);
  EXPECT_EQ(namer.group(), "列表组2");
  // With rows {1, 0} selected, row 1 was exchanged during the question, so the third song and then
  // the first are added. Reading the songs before asking would have given the old row 1. Saving,
  // refreshing and selecting follow the addition in that order.
  EXPECT_EQ(host_.playlists().Texts(),
            (std::vector<std::string>{"AddSongsToList(列表组2,新列表,夜曲|晴天,-1,1)",
                                      "SaveList(列表组2,新列表)", "RefreshGroup(列表组2)",
                                      "SelectList(列表组2,新列表)"}));
}

TEST_F(LocalMusicListTest, MenuCommandsCallTheModules) {
  Create();
  // Row 1 is put first on purpose, so that commands using one row and commands using all of them
  // can be told apart from the order in the list.
  Select({1, 0});
  ChooseFromMenu(1, 45000);
  EXPECT_EQ(local().Last("OpenSongFolder")->args[0], "1") << "the first selected row";
  ChooseFromMenu(1, 45001);
  // The first argument is separate from the rows; the selection follows it as 1,0.
  EXPECT_EQ(local().Last("PlaySongs")->Text(), "PlaySongs(0,1,0)");
  ChooseFromMenu(1, 45005);
  EXPECT_EQ(local().Last("RecognizeSongs")->Text(), "RecognizeSongs(1,0)");
  ChooseFromMenu(1, 45002);
  const RecordedCall* copy = host_.download().Last("DownloadToPhone");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->args[0], "稻香|晴天");
  ChooseFromMenu(1, 45003);
  // Removing songs from the list also takes them out of the selection to be copied to the phone.
  EXPECT_EQ(phone().Last("RemoveCopySelection")->args[0], "稻香|晴天");
  EXPECT_EQ(local().Last("RemoveSongs")->Text(), "RemoveSongs(1,0)");
}

TEST_F(LocalMusicListTest, DeleteFromDiskAsksFirst) {
  Create();
  Select({0});
  // An answer of 0 stands for closing the box; 3 further down is the confirming button.
  host_.os().AnswerNextBox(0);
  ChooseFromMenu(0, 45004);
  EXPECT_FALSE(local().Called("DeleteSongFiles")) << "dismissed";
  const os::MessageBoxRequest* box = host_.os().last_box();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text, "真的要删除文件吗？删除后本地文件将无法找回。");
  EXPECT_EQ(box->caption, "Jx提示");
  EXPECT_EQ(box->width, 300);
  EXPECT_EQ(box->height, 139);
  host_.os().AnswerNextBox(3);
  ChooseFromMenu(0, 45004);
  EXPECT_EQ(local().Last("DeleteSongFiles")->Text(), "DeleteSongFiles(0)");
  // Deleting the files drops the songs from the phone's copy selection as well, just as removing
  // them from the list does.
  EXPECT_TRUE(phone().Called("RemoveCopySelection"));
}

TEST_F(LocalMusicListTest, EditCommandAfterRightClickOnSizeEditsTheTitle) {
  Create();
  Select({1});
  // Column 3 is the size, which cannot be edited, so the editor falls back to column 0.
  ChooseFromMenu(1, 45006, 3);
  CListItemEditorUI* editor = list()->GetItemEditor();
  ASSERT_TRUE(editor->IsOpen());
  EXPECT_EQ(editor->GetColumn(), 0);
  EXPECT_EQ(editor->GetRow(), 1);
  // The editor holds the bare song name, without the extension that is drawn in the row.
  EXPECT_EQ(editor->GetText(), "稻香");

  editor->SetText("稻香 Live");
  editor->KillFocus();
  EXPECT_EQ(rice_->GetSongName(), "稻香 Live");
  // Name, artist and album are saved together, although only the name changed.
  EXPECT_EQ(local().Last("SaveSongInfo")->args[0], "稻香 Live|周杰伦|魔杰座");

  // Edit mode stays on: a release on the album cell moves the editor there.
  Fire(1, UIEVENT_BUTTONUP, CellPoint(1, 2));
  ASSERT_TRUE(editor->IsOpen());
  EXPECT_EQ(editor->GetColumn(), 2);
  EXPECT_EQ(editor->GetText(), "魔杰座");
  // Focus is not taken away here, so the commit below has to come from the mouse release itself.
  editor->SetText("新专辑");
  // A release on the size column commits and ends edit mode.
  Fire(1, UIEVENT_BUTTONUP, CellPoint(1, 3));
  EXPECT_EQ(rice_->GetAlbum(), "新专辑");
  EXPECT_FALSE(editor->IsOpen());
  local().ClearCalls();
  // The artist column could be edited, so an editor that stays closed shows that the mode has
  // ended and not that the cell is unsuitable.
  Fire(1, UIEVENT_BUTTONUP, CellPoint(1, 1));
  EXPECT_FALSE(editor->IsOpen()) << "edit mode is over";
  EXPECT_FALSE(local().Called("SaveSongInfo"));
}

TEST_F(LocalMusicListTest, RightPressCommitsAndEndsEditing) {
  Create();
  Select({0});
  ChooseFromMenu(0, 45006, 1);
  CListItemEditorUI* editor = list()->GetItemEditor();
  EXPECT_EQ(editor->GetText(), "周杰伦");
  editor->SetText("Jay");
  // The menu is dismissed, so committing the typed artist is the work of the right press alone.
  ChooseFromMenu(0, 0, 2);
  EXPECT_EQ(sunny_->GetArtist(), "Jay");
  EXPECT_FALSE(editor->IsOpen());
  Fire(0, UIEVENT_BUTTONUP, CellPoint(0, 0));
  EXPECT_FALSE(editor->IsOpen()) << "edit mode ended with the right press";
}

TEST_F(LocalMusicListTest, EditingEndsWhenItsSongLeavesTheList) {
  Create();
  Select({2});
  ChooseFromMenu(2, 45006, 0);
  // Removes the pointer from the list but not the song, which is why other_ can still be read
  // below.
  pop_->GetSongInfoVector().pop_back();
  host_.local_music_events().LocalListReload();
  list()->GetItemEditor()->SetText("写入");
  // Opens the editor by hand and not through the edit command. The commit then runs with no song
  // being edited, and must write neither to the removed song nor to row 0.
  list()->GetItemEditor()->Open(0, 0);
  list()->GetItemEditor()->KillFocus();
  EXPECT_EQ(other_->GetSongName(), "夜曲") << "no write into a song the list no longer holds";
  EXPECT_FALSE(local().Called("SaveSongInfo"));
}

TEST_F(LocalMusicListTest, KeysAndClicksOnRows) {
  Create();
  // Selected in descending order, so the play, remove and drag results can show that this order is
  // kept.
  Select({2, 0});
  Fire(0, UIEVENT_DBLCLICK);
  EXPECT_EQ(local().Last("PlaySongs")->Text(), "PlaySongs(0,2,0)");
  local().SetWorkState(kLocalRecognizing);
  Fire(0, UIEVENT_KEYDOWN, {}, VK_DELETE);
  EXPECT_FALSE(local().Called("RemoveSongs")) << "busy";
  local().SetWorkState(kLocalIdle);
  Fire(0, UIEVENT_KEYDOWN, {}, VK_DELETE);
  EXPECT_EQ(local().Last("RemoveSongs")->Text(), "RemoveSongs(2,0)");
  // Removing from the list leaves the files alone and therefore asks nothing, unlike deleting from
  // disk.
  EXPECT_TRUE(host_.os().boxes().empty()) << "no question";
  std::vector<CSongInfoBase*> dragged;
  EXPECT_TRUE(page_->GetDragData(dragged));
  EXPECT_EQ(dragged, (std::vector<CSongInfoBase*>{other_, sunny_}));
}

TEST_F(LocalMusicListTest, CheckBoxClicksChangeThePhoneSelection) {
  MessageProbe& probe = host_.Probe(kPhoneObserver);
  Create();
  phone().state = 1;
  list()->ClickItemCheck(0);
  EXPECT_TRUE(phone().calls().empty()) << "state 1 ignores the click";

  // In state 0 a click passes just that song to the phone module and sends no message to the phone
  // observers.
  phone().state = 0;
  list()->ClickItemCheck(1);
  EXPECT_EQ(phone().Texts(), std::vector<std::string>{"AddCopySelection(稻香)"});
  EXPECT_TRUE(probe.messages().empty());

  phone().ClearCalls();
  phone().state = 4;
  // No phone is attached, so the page has hidden the header's check box; it is shown by hand to
  // make the click possible.
  list()->GetHeader()->GetHeaderItem(0)->SetShowCheckBox(true);
  list()->GetHeader()->GetHeaderItem(0)->ClickCheckBox();
  // The header click starts from an empty copy selection and then adds every row, so songs picked
  // earlier cannot be added twice.
  EXPECT_EQ(phone().Texts(),
            (std::vector<std::string>{"ResetCopySelection()", "AddCopySelection(晴天|稻香|夜曲)"}));
  ASSERT_EQ(probe.messages().size(), 2u);
  EXPECT_EQ(probe.messages()[0].id, phone_events::PhoneCheckBoxShow.id);
  EXPECT_EQ(probe.messages()[0].Text(0), "true");
  EXPECT_EQ(probe.messages()[1].id, phone_events::PhoneSelectionClear.id);
}

TEST_F(LocalMusicListTest, PhoneKeyIsIdOrPathWithTheWholeFileSize) {
  CLocalResource res = *sunny_->GetLocalRes();
  // 3 x 1024 x 1024 x 1024 bytes, too large for a signed 32-bit integer; a narrowed size would
  // change the key.
  res.SetFileSize(3221225472);
  sunny_->SetLocalRes(&res);
  EXPECT_EQ(SongPhoneKey(sunny_), res.GetPath() + ".3221225472") << "above 2 GB";
  sunny_->SetRid("music_7");
  // An id takes the place of the path in the key, while the size stays.
  EXPECT_EQ(SongPhoneKey(sunny_), "music_7.3221225472");
  sunny_->SetLocalRes(nullptr);
  EXPECT_EQ(SongPhoneKey(sunny_), "");
}

TEST_F(LocalMusicListTest, PhoneSongsStateChecksTheFirstRowPerKey) {
  // Shares the path and size of the first song, so both rows have the same phone key.
  CSongInfoBase* twin = local().AddSong(pop_, "晴天2", "", "", sunny_->GetLocalRes()->GetPath());
  rice_->SetRid("music_42");
  CSongInfoBase* bare = local().AddSong(pop_, "无文件");
  bare->SetLocalRes(nullptr);
  Create();
  // The first song's key comes twice, to show that a repeated key does not move on to the twin.
  // The empty key equals that of the song without a file and must still match nothing.
  const std::vector<std::string> keys = {SongPhoneKey(sunny_), "music_42.3145728", "",
                                         SongPhoneKey(sunny_), "unknown.1"};
  host_.phone_events().PhoneSongsState("", keys, 0);
  EXPECT_EQ(RowChecks(), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_TRUE(sunny_->IsChecked());
  EXPECT_FALSE(twin->IsChecked()) << "only the first row of a key";
  EXPECT_FALSE(bare->IsChecked());

  // Marks the twin as well, so that the next message has two checked songs with one key to clear.
  twin->SetChecked(true);
  host_.phone_events().PhoneSongsExist("", std::vector<std::string>{SongPhoneKey(sunny_)});
  EXPECT_FALSE(sunny_->IsChecked());
  EXPECT_FALSE(twin->IsChecked()) << "every row of the key";
  // The second row keeps its mark because its key was not in the message.
  EXPECT_EQ(RowChecks(), (std::vector<bool>{false, true, false, false, false}));
}

TEST_F(LocalMusicListTest, SelectionClearUnchecksEverySongOfTheRoot) {
  CSongListBase* elsewhere = local().AddGroup("Other");
  // Belongs to a group that is not current and so has no row; it is reached only by walking the
  // songs of the root.
  CSongInfoBase* hidden = local().AddSong(elsewhere, "别处");
  hidden->SetChecked(true);
  sunny_->SetChecked(true);
  ConnectPhone();
  Create();
  list()->SetHeaderCheck(true);
  host_.phone_events().PhoneSelectionClear();
  EXPECT_FALSE(hidden->IsChecked());
  EXPECT_FALSE(sunny_->IsChecked());
  EXPECT_FALSE(list()->GetHeaderCheck());
  EXPECT_EQ(RowChecks(), (std::vector<bool>{false, false, false}));
}

TEST_F(LocalMusicListTest, CheckColumnFollowsTheConnection) {
  Create();
  EXPECT_FALSE(list()->IsShowCheckBox());
  other_->SetChecked(true);
  // Makes row and song disagree, so the mark expected after connecting can only have been read
  // again from the song.
  list()->SetItemCheck(2, false);
  ConnectPhone();
  host_.phone_events().PhoneConnectChanged(true);
  EXPECT_TRUE(list()->IsShowCheckBox());
  EXPECT_EQ(RowChecks(), (std::vector<bool>{false, false, true}));
  host_.phone_events().PhoneStatusChanged(0);
  EXPECT_FALSE(list()->IsShowCheckBox());
  // The phone is still attached from before, so state 6 is the only reason to keep the column
  // hidden.
  phone().state = 6;
  host_.phone_events().PhoneConnectChanged(true);
  EXPECT_FALSE(list()->IsShowCheckBox()) << "attached but not in state 1";
}

TEST_F(LocalMusicListTest, ShownListSwitchesThePageAndSetsTheHeaderCheck) {
  ConnectPhone();
  // With all three songs checked, the header's box has to be set when the list is shown.
  for (CSongInfoBase* song : pop_->GetSongInfoVector()) song->SetChecked(true);
  Create();
  MessageProbe& probe = host_.Probe("moddownloadobserver");
  // The empty probe shows that a null list sends no page refresh either.
  host_.local_music_events().ShowLocalList(static_cast<CSongListBase*>(nullptr));
  EXPECT_TRUE(probe.messages().empty()) << "a null list changes nothing";
  host_.local_music_events().ShowLocalList(pop_);
  EXPECT_EQ(host_.RightPage(), "localmusicpanel");
  EXPECT_EQ(probe.TextsOf(download_events::PageRefresh.id),
            std::vector<std::string>{"localmusicpanel"});
  EXPECT_TRUE(list()->GetHeaderCheck());
}

TEST_F(LocalMusicListTest, EmptyLibraryPageDependsOnTheNotice) {
  local().SetSongCount(0);
  Create();
  host_.local_music_events().ShowLocalList(pop_);
  EXPECT_EQ(host_.RightPage(), "localemptywnd");

  host_.local_music_events().ScanStart();
  // The song count is still zero; the start of the scan alone leaves the empty page and stores the
  // notice as off.
  EXPECT_EQ(host_.RightPage(), "localmusicpanel");
  EXPECT_FALSE(NoticeOn());
  host_.local_music_events().ShowLocalList(pop_);
  // The empty page needs both a count of zero and the notice, so turning the notice off keeps it
  // away even though the library is still empty.
  EXPECT_EQ(host_.RightPage(), "localmusicpanel") << "the notice is off for good";
}

TEST_F(LocalMusicListTest, LibraryReadyLeavesTheEmptyPageOnce) {
  local().SetSongCount(0);
  Create();
  host_.local_music_events().ShowLocalList(pop_);
  ASSERT_EQ(host_.RightPage(), "localemptywnd");
  // Ends the forced count of zero, so the library no longer reports itself as empty when the
  // loaded message arrives.
  local().SetSongCount(-1);
  local().AddSong(local().root(), "根目录的歌");
  host_.local_music_events().LocalMusicLoaded();
  EXPECT_EQ(host_.RightPage(), "localmusicpanel");
  EXPECT_EQ(local().Last("SetCurList")->args[0], "本地曲库");
  EXPECT_EQ(local().cur_list(), local().root());
  // The group had three rows; the fourth is the song added directly to the root, which is now the
  // current list.
  EXPECT_EQ(list()->GetCount(), 4) << "refilled from the root";
  local().ClearCalls();
  // The first message has turned the notice off, so this one must leave the user's current list
  // alone.
  host_.local_music_events().LocalMusicLoaded();
  EXPECT_FALSE(local().Called("SetCurList")) << "only while the notice was on";
}

TEST_F(LocalMusicListTest, RefillTriggers) {
  Create();
  // Adds a song without a message, so a count of 3 means no refill and 4 means one took place.
  local().AddSong(pop_, "新歌");
  host_.local_music_events().LocalViewChanged(1);
  host_.local_music_events().RecognizeCount(0);
  EXPECT_EQ(list()->GetCount(), 3) << "code 1 and a zero count do not refill";
  host_.local_music_events().LocalViewChanged(2);
  EXPECT_EQ(list()->GetCount(), 4);
  // Shrinks the list behind the page's back, so the reload has to remove rows as well as add them.
  pop_->GetSongInfoVector().resize(1);
  host_.local_music_events().LocalListReload();
  EXPECT_EQ(list()->GetCount(), 1);
}

}  // namespace
