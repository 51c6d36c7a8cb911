/*
 * Exercises the group list of the local library against a scripted music module. The fixture gives
 * the module three groups before a page exists, so rows 0, 1 and 2 are a directory, an artist and
 * a group of another kind. A test then builds the page, sends row events, module messages or a
 * queued menu answer, and reads the effect from the list control, the module's recorded calls and
 * the host's menu and box records. Building the page is left to each test because many of them
 * need module state that the constructor must already see.
 */
#include "local/LocalArrangeList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestHost.h"
#include "datadef/SongListBase.h"
#include "ui/List.h"
#include "ui/ListElement.h"
#include "ui/RecordingCanvas.h"

namespace {

// One top-level menu position reduced to what the tests compare. The defaulted equality lets a
// whole menu be checked against a literal vector in one expectation.
struct MenuEntry {
  std::string text;
  bool enabled;
  bool operator==(const MenuEntry&) const = default;
};

class LocalArrangeListTest : public testing::Test {
 protected:
  // The order of the AddGroup calls fixes the row numbers used throughout, and the direct song
  // counts of 2, 1 and 0 show up in the drawn names and tooltips. Adding a group or song here
  // shifts those expectations.
  LocalArrangeListTest() {
    pop_ = local().AddGroup("Pop", kListKindDirectory, "D:\\Music\\Pop\\");
    local().AddSong(pop_, "晴天", "周杰伦");
    local().AddSong(pop_, "七里香", "周杰伦");
    jay_ = local().AddGroup("周杰伦", kListKindArtist);
    local().AddSong(jay_, "稻香", "周杰伦");
    other_ = local().AddGroup("搜索", kListKindOther);
  }

  ScriptedLocalMusicData& local() { return host_.local(); }

  void Create() { page_ = std::make_unique<CLocalArrangeList>(); }

  // Looked up in the host on each call and not through the page, so it still works after page_ has
  // been reset.
  CListUI* list() { return host_.Find<CListUI>("LocalMusicArrangeList"); }

  CListElementUI* Row(int index) {
    return ui::ControlAs<CListElementUI>(list()->GetItemAt(index));
  }

  // The row is passed by index and not worked out from the point, so the point can stay at the
  // origin unless a test checks where the menu opens.
  void Fire(int row, int type, POINT point = {}, int key = 0) {
    TEventUI event;
    event.Type = type;
    event.ptMouse = point;
    event.chKey = key;
    list()->FireItemEvent(row, event);
  }

  // Right-clicks the row and answers its menu with `id` (0 dismisses).
  void ChooseFromMenu(int row, int id) {
    // The answer is queued first because the menu is shown and answered while the press is still
    // being handled; by the time Fire returns, the command has run.
    host_.menus().ChooseNext(id);
    Fire(row, UIEVENT_RBUTTONDOWN);
  }

  // Flattens the most recent menu, with separators as "-" so that their positions count in the
  // layout. Submenu items are not included.
  std::vector<MenuEntry> LastMenu() {
    std::vector<MenuEntry> entries;
    const ShownMenu* shown = host_.menus().last();
    if (!shown) return entries;
    for (const JxMenuItem& item : shown->menu.Items()) {
      entries.push_back({item.IsSeparator() ? "-" : item.GetText(), item.IsEnabled()});
    }
    return entries;
  }

  // Members are destroyed in reverse order, so page_ goes before the host it is registered with.
  // Keep host_ declared first.
  TestHost host_;
  CSongListBase* pop_ = nullptr;
  CSongListBase* jay_ = nullptr;
  CSongListBase* other_ = nullptr;
  std::unique_ptr<CLocalArrangeList> page_;
};

TEST_F(LocalArrangeListTest, RowsAreTheRootsChildrenWithTheCurrentGroupSelected) {
  // Set before Create, so the selection has to come from the constructor and not from a later
  // message. The artist group was added second, hence row 1.
  local().SetCurListDirect(jay_);
  Create();
  ASSERT_NE(list(), nullptr);
  EXPECT_EQ(list()->GetCount(), 3);
  EXPECT_EQ(list()->GetSelectedIndices(), std::vector<int>{1});
  EXPECT_FALSE(list()->IsMultiSelect());
  EXPECT_EQ(list()->GetHotItemBkColor(), 0xFFF2F7FDu) << "NetSong.ListHover of the skin";
  // Checking front() works because the fixture's own setup calls leave no record; the first
  // recorded call is the page's.
  EXPECT_EQ(local().Texts().front(), "SetArrangeType(0,0)") << "created grouped by directory";
}

TEST_F(LocalArrangeListTest, HiddenForAnEmptyLibraryUntilAScanStarts) {
  // Forces the reported count to zero although the fixture added three songs, so visibility
  // follows the reported count and not the rows.
  local().SetSongCount(0);
  Create();
  EXPECT_FALSE(list()->IsOwnVisible());
  // The count is still zero here; the message alone brings the list back.
  host_.local_music_events().ScanStart();
  EXPECT_TRUE(list()->IsOwnVisible());
}

TEST_F(LocalArrangeListTest, LibraryReadyShowsTheListAndRefills) {
  local().SetSongCount(0);
  Create();
  // The new group has no row until the loaded message refills the list: 3 + 1 = 4.
  local().AddGroup("新目录", kListKindDirectory, "E:\\");
  host_.local_music_events().LocalMusicLoaded();
  EXPECT_TRUE(list()->IsOwnVisible());
  EXPECT_EQ(list()->GetCount(), 4);
}

TEST_F(LocalArrangeListTest, DrawsIconsAndNameWithDirectSongCount) {
  pop_->SetRemovable(false);
  local().SetCurListDirect(pop_);
  Create();
  const RECT row{0, 100, 190, 128};
  RecordingCanvas selected;
  page_->DrawItem(selected, row, Row(0));
  // The current group is drawn with the "_2" images and the selected text colour; the artist row
  // below, which is not current, gets "_1" and the normal colour.
  EXPECT_EQ(selected.Images("icon_uidownload_bydir_2.png").size(), 1u);
  EXPECT_EQ(selected.Images("icon_uidownbydir_2.png").size(), 1u)
      << "a group that cannot be removed carries the second icon";
  const DrawOp* text = selected.FindText("Pop(2)");
  ASSERT_NE(text, nullptr);
  // The text starts 20 to the right of the row's left edge and keeps the row's full height.
  EXPECT_EQ(text->rect, (RECT{20, 100, 190, 128}));
  EXPECT_EQ(text->font, "Default.FontName");
  EXPECT_EQ(text->format, 0x8824u);
  EXPECT_EQ(text->color, list()->GetListInfo()->dwSelectedTextColor);
  // Offsets are taken from the row: left 0 + 1 = 1 and top 100 + 6 = 106, for an image 13 wide and
  // 12 high.
  EXPECT_EQ(selected.Images("icon_uidownbydir_2.png")[0]->rect, (RECT{1, 106, 14, 118}));

  RecordingCanvas artist;
  page_->DrawItem(artist, row, Row(1));
  EXPECT_EQ(artist.Images("icon_uidownbyartist_1.png").size(), 1u);
  ASSERT_NE(artist.FindText("周杰伦(1)"), nullptr);
  EXPECT_EQ(artist.FindText("周杰伦(1)")->color, list()->GetListInfo()->dwTextColor);
}

TEST_F(LocalArrangeListTest, ToolTipDependsOnGroupKind) {
  // AddGroup also places this group under the root, which makes it row 3 in addition to being a
  // child of "Pop".
  CSongListBase* sub = local().AddGroup("Old", kListKindDirectory, "D:\\Music\\Pop\\Old\\");
  local().AddSong(sub, "老歌");
  // Make "Old" a sub-group of "Pop" as well, so "Pop" reports its sub-groups.
  pop_->GetChildrenVector().push_back(sub);
  CSongListBase* orphan = local().AddGroup("孤儿", kListKindDirectory, "X:\\");
  // The group stays among the root's children and keeps row 4, but without a parent it gets no
  // tooltip.
  orphan->SetParent(nullptr);
  Create();
  struct Case {
    int row;
    std::string tip;
  };
  // Row 0 has 2 direct songs and 2 + 1 = 3 with its sub-group. The third line is left out for row
  // 3, which has no sub-groups, and row 2 is of a kind without a tooltip.
  const Case cases[] = {
      {0, "目录:D:\\Music\\Pop\\\n歌曲数:2\n歌曲数(含子目录):3"},
      {3, "目录:D:\\Music\\Pop\\Old\\\n歌曲数:1"},
      {1, "歌手:周杰伦\n歌曲数:1"},
      {2, ""},
      {4, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list()->GetItemToolTip(c.row, POINT{}), c.tip) << "row " << c.row;
  }
}

TEST_F(LocalArrangeListTest, PressesMakeTheGroupCurrent) {
  Create();
  Fire(1, UIEVENT_BUTTONDOWN);
  EXPECT_EQ(local().cur_list(), jay_);
  // Each press goes to a row that is not current at that moment; pressing the current one would
  // pass even if nothing happened.
  Fire(0, UIEVENT_DBLCLICK);
  EXPECT_EQ(local().cur_list(), pop_);
  Fire(1, UIEVENT_RBUTTONDOWN);
  EXPECT_EQ(local().cur_list(), jay_);
  ASSERT_NE(host_.menus().last(), nullptr);
  // The directory was current until this press and its menu starts with another item, so the first
  // text tells which group the menu was built for.
  EXPECT_EQ(LastMenu().front().text, "播放") << "the menu is that of the right-clicked artist";
}

TEST_F(LocalArrangeListTest, DeleteKeyRemovesTheCurrentGroupWithoutAsking) {
  local().SetCurListDirect(pop_);
  Create();
  Fire(0, UIEVENT_KEYDOWN, {}, VK_DELETE);
  EXPECT_EQ(local().Last("RemoveGroup")->Text(), "RemoveGroup(Pop,0)");
  EXPECT_TRUE(host_.os().boxes().empty());

  // Without clearing, the removal recorded above would make the check below fail.
  local().ClearCalls();
  local().SetWorkState(kLocalScanning);
  Fire(0, UIEVENT_KEYDOWN, {}, VK_DELETE);
  EXPECT_FALSE(local().Called("RemoveGroup")) << "nothing is removed while the module works";
}

TEST_F(LocalArrangeListTest, TheRootIsNeverRemoved) {
  // The key is fired on row 0, which is "Pop", while the root is current. Removal acts on the
  // current list, so it is the root that must be refused.
  local().SetCurListDirect(local().root());
  Create();
  Fire(0, UIEVENT_KEYDOWN, {}, VK_DELETE);
  page_->OnShowList("");
  EXPECT_FALSE(local().Called("RemoveGroup"));
}

TEST_F(LocalArrangeListTest, DeleteFromDiskAsksAndNeedsOk) {
  Create();
  struct Case {
    int row;
    std::string question;
  };
  const Case cases[] = {{0, "确定要从计算机永久删除目录?"}, {1, "确定要从计算机永久删除歌手?"}};
  for (const Case& c : cases) {
    // The second pass would otherwise still see the confirmed removal of the first.
    local().ClearCalls();
    // Like the menu answer, the box answer must be queued before the press, since the question is
    // asked inside its handling.
    host_.os().AnswerNextBox(IDCANCEL);
    ChooseFromMenu(c.row, 44005);
    ASSERT_NE(host_.os().last_box(), nullptr);
    const os::MessageBoxRequest& box = *host_.os().last_box();
    EXPECT_EQ(box.text, c.question);
    EXPECT_EQ(box.caption, "Jx提示");
    // MB_DEFBUTTON2 makes Cancel the default button, so pressing Enter straight away deletes
    // nothing.
    EXPECT_EQ(box.type, MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.kind, os::MessageBoxRequest::Kind::kSystem);
    EXPECT_FALSE(local().Called("RemoveGroup")) << "cancel deletes nothing";

    host_.os().AnswerNextBox(IDOK);
    ChooseFromMenu(c.row, 44005);
    ASSERT_NE(local().Last("RemoveGroup"), nullptr);
    // The second argument separates the two removals: 1 when the files go too, 0 when the group
    // only leaves the list.
    EXPECT_EQ(local().Last("RemoveGroup")->args[1], "1");
  }
}

TEST_F(LocalArrangeListTest, DirectoryMenuLayoutAndEnabling) {
  Create();
  local().SetCurListDirect(pop_);
  ChooseFromMenu(0, 0);
  const std::vector<MenuEntry> full = {
      {"打开文件夹", true}, {"-", true},       {"播放", true},       {"添加到播放列表", true},
      {"-", true},         {"重新扫描", true}, {"-", true},         {"从列表删除", true},
      {"从本地删除", true}, {"-", true},       {"识别歌曲信息", true}};
  EXPECT_EQ(LastMenu(), full);

  // Without content only the two commands that need no songs stay enabled, rescanning and removing
  // from the list.
  pop_->SetHasContent(false);
  ChooseFromMenu(0, 0);
  std::vector<std::string> enabled;
  for (const MenuEntry& entry : LastMenu()) {
    if (entry.enabled && entry.text != "-") enabled.push_back(entry.text);
  }
  EXPECT_EQ(enabled, (std::vector<std::string>{"重新扫描", "从列表删除"}));

  // Content is restored first, so that the removable flag is the only difference from the full
  // menu.
  pop_->SetHasContent(true);
  pop_->SetRemovable(false);
  ChooseFromMenu(0, 0);
  // Positions count separators: 7 is removing from the list and 8 removing from disk.
  EXPECT_FALSE(LastMenu()[7].enabled);
  EXPECT_FALSE(LastMenu()[8].enabled);
  EXPECT_TRUE(LastMenu()[0].enabled);
}

TEST_F(LocalArrangeListTest, ArtistMenuLayoutAndEnabling) {
  Create();
  ChooseFromMenu(1, 0);
  // Unlike the directory menu, this one has no command for opening a folder but offers renaming,
  // which gives 10 positions instead of 11.
  const std::vector<MenuEntry> full = {
      {"播放", true},       {"添加到播放列表", true}, {"-", true},          {"重新扫描", true},
      {"重命名", true},     {"-", true},             {"从列表删除", true}, {"从本地删除", true},
      {"-", true},          {"识别歌曲信息", true}};
  EXPECT_EQ(LastMenu(), full);

  jay_->SetHasContent(false);
  ChooseFromMenu(1, 0);
  std::vector<std::string> enabled;
  for (const MenuEntry& entry : LastMenu()) {
    if (entry.enabled && entry.text != "-") enabled.push_back(entry.text);
  }
  EXPECT_EQ(enabled, (std::vector<std::string>{"重新扫描", "从列表删除"}));
}

TEST_F(LocalArrangeListTest, NoMenuForOtherKindsWhileBusyOrWithoutCurrentList) {
  Create();
  // Stores a different layer beforehand, so that the value read below can only come from the right
  // press.
  host_.config().SetConfigString("uilocalmusic", "activelayer", "Download", true);
  ChooseFromMenu(2, 0);
  EXPECT_EQ(host_.menus().shown().size(), 0u) << "a group of another kind has no menu";
  std::string layer;
  host_.config().GetConfigString("uilocalmusic", "activelayer", layer, "");
  EXPECT_EQ(layer, "LocalContent") << "stored before any menu check";

  local().SetWorkState(kLocalRecognizing);
  ChooseFromMenu(0, 0);
  EXPECT_EQ(host_.menus().shown().size(), 0u);

  // Back to idle, so that the missing current list is the only thing left to suppress the menu.
  local().SetWorkState(kLocalIdle);
  local().SetCurListDirect(nullptr);
  // The menu notification is sent directly, because a right press on a row would make its group
  // current again and undo the null list.
  TNotifyUI menu;
  menu.sType = "menu";
  menu.pSender = list();
  host_.main_frame().Notify(menu);
  EXPECT_EQ(host_.menus().shown().size(), 0u);
}

TEST_F(LocalArrangeListTest, MenuPopsUpAtTheScreenPointOfThePress) {
  Create();
  host_.menus().ChooseNext(0);
  Fire(0, UIEVENT_RBUTTONDOWN, POINT{50, 60});
  ASSERT_NE(host_.menus().last(), nullptr);
  RECT window{};
  GetWindowRect(host_.main_frame().GetMainWnd(), &window);
  // The press is relative to the main window, so the menu belongs at the window's origin plus (50,
  // 60).
  EXPECT_EQ(host_.menus().last()->point, (POINT{window.left + 50, window.top + 60}));
  EXPECT_EQ(host_.menus().last()->owner, host_.main_frame().GetMainWnd());
}

TEST_F(LocalArrangeListTest, GroupCommands) {
  Create();
  struct Case {
    int row;
    int id;
    std::string call;
    int scan_type;
  };
  // A scan type of -1 means that the command leaves the setting alone. Rescanning stores 2 for a
  // directory and 3 for an artist before the scan starts.
  const Case cases[] = {
      {0, 44000, "OpenFolder(D:\\Music\\Pop\\)", -1},
      {0, 44001, "PlaySongs(1,)", -1},
      {0, 44002, "StartScan()", 2},
      {1, 44002, "StartScan()", 3},
      {0, 44004, "RemoveGroup(Pop,0)", -1},
      {1, 44006, "RecognizeList(周杰伦)", -1},
  };
  for (const Case& c : cases) {
    // Puts the marker back, since an earlier rescan case may have stored its own type.
    host_.config().SetConfigInt("localmusiclib", "scantype", -1);
    Fire(c.row, UIEVENT_BUTTONDOWN);
    // Drops the call recorded for the left press. The right press records SetCurList again even
    // though the group is already current, so exactly two calls are expected.
    local().ClearCalls();
    ChooseFromMenu(c.row, c.id);
    const std::string pressed = "SetCurList(" + local().cur_list()->GetName() + ")";
    EXPECT_EQ(local().Texts(), (std::vector<std::string>{pressed, c.call})) << c.id;
    int scan_type = 0;
    host_.config().GetConfigInt("localmusiclib", "scantype", scan_type, 0);
    EXPECT_EQ(scan_type, c.scan_type) << c.id;
  }
}

TEST_F(LocalArrangeListTest, PlayListCommandsAddTheGroupsDirectSongs) {
  host_.playlists().groups["列表组1"] = {"默认列表", "我的最爱"};
  host_.playlists().groups["列表组2"] = {"跑步"};
  Create();
  ChooseFromMenu(0, 0);
  // Position 3 of the directory menu is the item that carries the play list submenu.
  const std::vector<JxMenuItem>& sub = host_.menus().last()->menu.Items()[3].SubItems();
  std::vector<int> ids;
  for (const JxMenuItem& item : sub) ids.push_back(item.IsSeparator() ? -1 : item.GetId());
  // After the entry 44008, ids count up within each play list group: 44400 + 1 is the second list
  // of the first group, 45000 + 0 the first list of the second. 45001 therefore names nothing, as
  // the second group has one list.
  EXPECT_EQ(ids, (std::vector<int>{44008, -1, 44400, 44401, -1, 45000}));

  ChooseFromMenu(0, 44401);
  ChooseFromMenu(0, 45000);
  ChooseFromMenu(0, 45001);
  std::vector<std::string> adds;
  for (const RecordedCall& call : host_.playlists().Named("AddSongsToList")) {
    adds.push_back(call.Text());
  }
  EXPECT_EQ(adds, (std::vector<std::string>{"AddSongsToList(列表组1,我的最爱,晴天|七里香,-1,1)",
                                            "AddSongsToList(列表组2,跑步,晴天|七里香,-1,1)"}))
      << "an id that names no list does nothing";
}

TEST_F(LocalArrangeListTest, RenameOpensTheEditorAndCommitsOnlyANewName) {
  Create();
  ChooseFromMenu(1, 44007);
  CListItemEditorUI* editor = list()->GetItemEditor();
  ASSERT_TRUE(editor->IsOpen());
  EXPECT_EQ(editor->GetRow(), 1);
  EXPECT_EQ(editor->GetColumn(), 0);
  EXPECT_EQ(editor->GetText(), "周杰伦");

  // Losing focus is what commits the text. The editor still holds the old name, so no rename is
  // sent.
  editor->KillFocus();
  EXPECT_FALSE(local().Called("RenameGroup")) << "the same name";
  for (const std::string& text : {std::string(""), std::string("Jay Chou")}) {
    editor->Open(1, 0);
    editor->SetText(text);
    editor->KillFocus();
  }
  // Two commits were made but one call is expected: the empty text is dropped.
  EXPECT_EQ(local().Count("RenameGroup"), 1);
  EXPECT_EQ(local().Last("RenameGroup")->Text(), "RenameGroup(周杰伦,Jay Chou)");
}

TEST_F(LocalArrangeListTest, ObserverMessagesRefillOrClear) {
  Create();
  CSongListBase* extra = local().AddGroup("E", kListKindDirectory, "E:\\");
  host_.local_music_events().LocalViewChanged(1);
  EXPECT_EQ(list()->GetCount(), 3) << "only code 2 refills";
  host_.local_music_events().LocalViewChanged(2);
  EXPECT_EQ(list()->GetCount(), 4);

  // Takes away only the row. The module still holds "E", so a later refill brings it back.
  host_.local_music_events().LocalListRemoved(extra);
  EXPECT_EQ(list()->GetCount(), 3);

  local().AddGroup("F", kListKindDirectory, "F:\\");
  host_.local_music_events().RecognizeFinish(0, 5);
  EXPECT_EQ(list()->GetCount(), 3) << "grouping by directory keeps the rows";
  local().root()->SetListKind(kListKindArtist);
  host_.local_music_events().RecognizeFinish(0, 5);
  // The three groups of the fixture plus "E" and "F", both of which had no row until this refill.
  EXPECT_EQ(list()->GetCount(), 5);

  // "E" is already listed, so the created message must not give it a second row.
  host_.local_music_events().LocalListCreated(extra);
  EXPECT_EQ(list()->GetCount(), 5);

  struct Refill {
    const char* message;
    std::function<void()> send;
  };
  const Refill refills[] = {
      {"LocalListChanged", [&] { host_.local_music_events().LocalListChanged("G"); }},
      {"LocalListReload", [&] { host_.local_music_events().LocalListReload(); }},
      {"ScanAdded", [&] { host_.local_music_events().ScanAdded(3); }}};
  for (const Refill& r : refills) {
    // Adding a group before each message leaves the list one row short, so the counts agree only
    // if that message refills.
    local().AddGroup("G", kListKindDirectory, "G:\\");
    r.send();
    EXPECT_EQ(list()->GetCount(), static_cast<int>(local().root()->GetChildrenVector().size()))
        << r.message << " refills";
  }

  list()->SelectItem(0, false);
  host_.local_music_events().ShowLocalList(pop_);
  EXPECT_EQ(list()->GetSelectedIndices(), std::vector<int>{0}) << "a group keeps the selection";
  host_.local_music_events().ShowLocalList(local().root());
  EXPECT_TRUE(list()->GetSelectedIndices().empty());

  // Selects again, because the root message has just emptied the selection and the download
  // message would have nothing to clear.
  list()->SelectItem(1, false);
  host_.download_events().ShowList("正在下载");
  EXPECT_TRUE(list()->GetSelectedIndices().empty());
}

TEST_F(LocalArrangeListTest, DestructionStopsRoutingAndCallbacks) {
  const int before = host_.main_frame().NotifierCount();
  Create();
  page_.reset();
  EXPECT_EQ(host_.main_frame().NotifierCount(), before);
  // The list control outlives the page, so a callback left behind would point to a destroyed
  // object.
  EXPECT_EQ(list()->GetListRenderCallback(), nullptr);
  EXPECT_EQ(list()->GetListEventCallback(), nullptr);
  // Carries no expectation of its own: a page still registered as observer would be called here
  // after its destruction.
  host_.local_music_events().ScanStart();
}

}  // namespace
