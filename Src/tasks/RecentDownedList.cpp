/*
 * Shows the download module's finished tasks in a list control and turns clicks, keys and menu
 * commands into calls on host modules. Row elements carry no text: DrawItem looks up the song at
 * the element's index on each paint, so the number and order of rows must follow the module's song
 * vector. Actions mostly pass row numbers to the module, and its observer callbacks lead back here
 * to update the navigation count, then the rows, then the visible page. A check mark exists twice,
 * on the row and on the song; SyncCheckMarks copies it from song to row, so code that changes
 * marks has to reach the song too.
 */
#include "tasks/RecentDownedList.h"

#include <algorithm>
#include <memory>
#include <set>

#include "common/DownloadActions.h"
#include "channel/HostAccess.h"
#include "common/ListColumns.h"
#include "common/ListHelpers.h"
#include "channel/ModuleEntryScope.h"
#include "common/PhoneKeyIndex.h"
#include "common/PlayListActions.h"
#include "tasks/TaskListPage.h"
#include "datadef/SongInfoBase.h"
#include "datadef/SongListBase.h"
#include "jxlib/Path.h"
#include "jxlib/SizeFormat.h"
#include "jxlib/StringUtil.h"
#include "os/Window.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/JxMessageBox.h"
#include "ui/List.h"
#include "ui/ListElement.h"
#include "ui/ListHeader.h"
#include "ui/ListHeaderItem.h"
#include "ui/Menu.h"
#include "ui/Option.h"
#include "ui/PaintManager.h"
#include "ui/TabLayout.h"

namespace {

constexpr const char* kListName = names::kListDownloaded;
constexpr const char* kListControl = "RecentDownedList";
constexpr const char* kNavOption = "btn_Downloaded";
constexpr const char* kPlayAll = "downloadedplayall";
constexpr const char* kDeleteAll = "downloadeddeleteall";
constexpr const char* kSettings = "downloadsetting2";
constexpr task_list::Pages kPages = {names::kPageDownloaded, names::kPageDownloadedEmpty,
                                     names::kContainerDownloadedEmpty};

constexpr DWORD kTextColor = 0xFF6A6A6A;

// Commands of the context menu.
constexpr int kCmdPlay = 41000;
constexpr int kCmdRemove = 41001;
constexpr int kCmdOpenFolder = 41002;
constexpr int kCmdDeleteFiles = 41003;
constexpr int kCmdRedownload = 41004;
constexpr int kCmdSettings = 41005;
constexpr int kCmdNewPlayList = 41006;
// The list at index i of the default play lists gets the id 41007 + i, so the third one is 41009.
// Ids up to 41499 are free for them before kCmdCopyToPhone; the user's lists count from 43000 in
// the same way.
constexpr int kCmdDefaultListBase = 41007;
constexpr int kCmdCopyToPhone = 41500;
constexpr int kCmdUserListBase = 43000;

constexpr ListColumn kColumns[] = {
    {"歌曲", 165}, {"歌手", 88}, {"专辑", 82}, {"大小", 75}, {"完成时间", 85},
};

// Matches the captions in kColumns by their exact text, so a caption changed there has to change
// here too. A caption without a match gives -1, which the sorting route passes on to the module as
// it is.
int SortKeyOf(const std::string& header) {
  if (header == "歌曲") return 0;
  if (header == "歌手") return 1;
  if (header == "专辑") return 2;
  if (header == "大小") return 1003;
  if (header == "完成时间") return 1006;
  return -1;
}

using list_helpers::Phone;
using list_helpers::ToScreen;

// The check-box column shows while the phone manager is in check mode with a
// phone connected.
bool IsPhoneCheckMode() {
  IAndroidMgrData* phone = Phone();
  return phone && phone->IsCheckMode() && list_helpers::IsPhoneConnected(phone);
}

}  // namespace

// The order matters: the two Init methods look up the controls that RebuildRows and UpdateNavText
// fill. Registration comes last, so that a notification finds the controls looked up and the rows
// built.
CRecentDownedList::CRecentDownedList() : CBaseDownloadList(kListName) {
  InitToolbar();
  InitList();
  RebuildRows();
  UpdateNavText();
  // The class has several bases, so the address of an observer base can differ from `this`. The
  // destructor uses the same casts in order to unregister the same pointers.
  host::Register(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
  host::Register(names::kObsAndroid, static_cast<IAndroidMgrDataObserver*>(this));
}

CRecentDownedList::~CRecentDownedList() {
  host::Unregister(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
  host::Unregister(names::kObsAndroid, static_cast<IAndroidMgrDataObserver*>(this));
  // The list control belongs to the main window, so the callbacks that SetUp pointed at this page
  // are taken off before the page is gone.
  task_list::Detach(listUI, this, this);
}

void CRecentDownedList::InitToolbar() {
  playAllButton = routes.On(host::FindMain<CButtonUI>(kPlayAll), "click", [this](TNotifyUI&) {
    if (IDownloadData* download = host::Download()) download->PlayTasks(kListName, AllRows());
  });
  deleteAllButton = routes.On(host::FindMain<CButtonUI>(kDeleteAll), "click", [this](TNotifyUI&) {
    DeleteTasks(kListName, AllRows(), true, true);
    RefreshPanel();
    SwitchPage();
  });
  routes.On(host::FindMain<CButtonUI>(kSettings), "click",
            [](TNotifyUI&) { ShowDownloadSettings(); });
  navOption = task_list::RouteNavOption(routes, kNavOption, kListName);
}

// Without the list control the method stops early and leaves paintManager and header null, which
// is why later code tests listUI and paintManager before use.
void CRecentDownedList::InitList() {
  listUI = routes.On(host::FindMain<CListUI>(kListControl), "menu",
                     [this](TNotifyUI& msg) { ShowMenu(msg); });
  if (!listUI) return;
  // The control has already changed its own mark; the event carries the row in lParam and the new
  // state in wParam, and the module is told of both.
  routes.On(listUI, "itemcheck", [](TNotifyUI& msg) {
    if (IDownloadData* download = host::Download())
      download->HandleListCheck(kListName, static_cast<int>(msg.lParam), msg.wParam != 0);
  });
  routes.On(listUI, "itemselect", [this](TNotifyUI&) {
    if (IDownloadData* download = host::Download())
      download->HandleListSelection(kListName, SelectedRows());
  });
  paintManager = listUI->GetManager();
  header = task_list::SetUp(*listUI, this, this, kColumns);
  task_list::RouteSorting(routes, header, kListName, SortKeyOf);
  for (int column = 0; header && column < header->GetCount(); ++column) {
    routes.On(header->GetHeaderItem(column), "headercheck",
              [this](TNotifyUI& msg) { CheckAllRows(msg.wParam != 0); });
  }
  // A phone can be connected in check mode before this page exists, so the starting state is asked
  // for and not awaited from a notification.
  ShowCheckColumn(IsPhoneCheckMode());
}

std::vector<int> CRecentDownedList::SelectedRows() const {
  return list_helpers::SelectedRows(listUI);
}

std::vector<int> CRecentDownedList::AllRows() { return list_helpers::AllRows(GetListSongCount()); }

// Turns row numbers into songs through the module. With no module, no rows or a failed call the
// result is empty, so a partly filled vector is never handed on.
std::vector<CSongInfoBase*> CRecentDownedList::SongsAt(const std::vector<int>& rows) {
  std::vector<CSongInfoBase*> songs;
  IDownloadData* download = host::Download();
  if (!download || rows.empty() ||
      !download->GetSongsAt(kListName, rows, songs, kSongCopyOfTasks))
    return {};
  return songs;
}

// Asks the module anew on each call and keeps no pointer in the page. Callers must handle null.
CSongListBase* CRecentDownedList::TaskList() {
  IDownloadData* download = host::Download();
  CSongListBase* list = nullptr;
  if (!download || !download->GetSongList(kListName, list)) return nullptr;
  return list;
}

void CRecentDownedList::UpdateNavText() {
  task_list::ShowCount(navOption, "已下载", GetListSongCount());
}

// Marks are set by row number, so the rows have to be in place before they are synced.
void CRecentDownedList::RebuildRows() {
  RebuildListItems();
  SyncCheckMarks();
}

// The rows as a rebuild leaves them, but only the new rows' marks are read
// from their songs: the rows around them were synced before, and reading
// every song on each insertion made adding finished tasks quadratic. An
// insertion that the count does not bear out gets the whole rebuild.
void CRecentDownedList::RebuildRowsForInsert(int first) {
  CSongListBase* list = TaskList();
  if (!listUI || !list) return RebuildRows();
  const std::vector<CSongInfoBase*>& songs = list->GetSongInfoVector();
  const int rows = listUI->GetCount();
  // The number of new rows comes from the difference in counts, and they are taken to lie together
  // from `first` on. With 10 rows, 12 songs and first = 3, added is 2: rows 3 and 4 are new and
  // the old row 3 becomes row 5.
  const int added = static_cast<int>(songs.size()) - rows;
  // `first` may equal the row count, which appends at the end.
  if (first < 0 || first > rows || added <= 0) return RebuildRows();
  listUI->UnSelectAllItems();
  listUI->SetHotIndex(-1);
  for (int row = first; row < first + added; ++row) {
    // Going upwards keeps each insertion position within the list: when appending, row n can be
    // added only after row n - 1.
    listUI->AddAt(std::make_unique<CListElementUI>(), row);
    listUI->SetItemCheck(row, songs[row] && songs[row]->IsChecked());
  }
}

void CRecentDownedList::SyncCheckMarks() {
  if (!listUI) return;
  CSongListBase* list = TaskList();
  if (!list) return;
  const std::vector<CSongInfoBase*>& songs = list->GetSongInfoVector();
  // Rows and songs can differ in number, for example while the module already holds a task that
  // has no row yet. Only the part both have is synced: 10 rows and 12 songs sync rows 0 to 9.
  const int count = std::min(listUI->GetCount(), static_cast<int>(songs.size()));
  for (int row = 0; row < count; ++row) {
    listUI->SetItemCheck(row, songs[row] && songs[row]->IsChecked());
  }
}

void CRecentDownedList::ShowCheckColumn(bool show) {
  if (!listUI) return;
  listUI->SetShowCheckBox(show);
  listUI->SetHeaderCheckVisible(show);
}

// Clears the marks on the songs as well as on the rows; otherwise the next SyncCheckMarks would
// bring the old ones back.
void CRecentDownedList::ClearCheckMarks() {
  if (!listUI) return;
  listUI->SetAllItemsCheck(false);
  listUI->SetHeaderCheck(false);
  if (CSongListBase* list = TaskList()) {
    for (CSongInfoBase* song : list->GetSongInfoVector()) {
      if (song) song->SetChecked(false);
    }
  }
}

// When the module has no such list, the buttons keep their present state. An existing but empty
// list disables both.
void CRecentDownedList::RefreshPanel() {
  CSongListBase* list = TaskList();
  if (!list) return;
  const bool has_songs = !list->GetSongInfoVector().empty();
  if (playAllButton) playAllButton->SetEnabled(has_songs);
  if (deleteAllButton) deleteAllButton->SetEnabled(has_songs);
  SyncCheckMarks();
}

void CRecentDownedList::SwitchPage() {
  auto* tabs = host::FindMain<CTabLayoutUI>(names::kRightTabs);
  if (!tabs) return;
  task_list::SwitchPage(tabs, kPages, GetListSongCount() <= 0);
  // The navigation names the page now in front, also when a finished
  // download brought it there.
  if (navOption) navOption->Selected(true, false);
}

// Takes row numbers, so it must run while those rows still stand for the same songs, that is
// before a deletion. It does nothing when the phone's state is kPhoneConnected. States 4 and 6
// report the songs with `mark`; any other state sends the message below.
void CRecentDownedList::UpdatePhoneMarks(const std::vector<int>& rows, bool mark) {
  IAndroidMgrData* phone = Phone();
  if (!phone) return;
  const int state = phone->GetPhoneState();
  if (state == list_helpers::kPhoneConnected) return;
  const std::vector<CSongInfoBase*> songs = SongsAt(rows);
  if (state == 4 || state == 6) {
    phone->ReportSongs(songs, mark);
    return;
  }
  // Message 13 carries the bool true; the songs follow it, past the listed
  // argument, so that every dispatcher reads the type it expects.
  JxLib::ArgumentList args{JxLib::Variant(true), JxLib::Variant(songs)};
  phone_events::PhoneCheckBoxShow.SendArguments(args);
}

// The control takes the new state in one call, while the module is told row by row.
void CRecentDownedList::CheckAllRows(bool checked) {
  if (listUI) listUI->SetAllItemsCheck(checked);
  IDownloadData* download = host::Download();
  if (!download) return;
  for (int row : AllRows()) download->HandleListCheck(kListName, row, checked);
}

// Paints one row from the module's data at the element's index. A song that is missing or has no
// local resource leaves the row without text and without the selection image.
void CRecentDownedList::DrawItem(ICanvas& canvas, const RECT& row, CListElementUI* item) {
  if (!item || !listUI) return;
  rowIndent = listUI->IsShowCheckBox() ? 24 : 10;
  const int index = item->GetIndex();
  const CSongInfoBase* song = GetSongAt(index);
  if (!song || !song->GetLocalRes()) return;
  const CLocalResource* local = song->GetLocalRes();
  if (item->IsSelected()) canvas.DrawImage(RowBackImage(), row);

  // The indent moves the whole first cell, while its right edge is left + width - 30. If column 0
  // starts at 0 and is 165 wide, the cell runs from 10 to 145, or from 24 to 159 with check boxes
  // shown.
  const int left = GetColumnLeft(0) + rowIndent;
  const RECT number_rect{left, row.top, left + GetColumnWidth(0) - 30, row.bottom};
  const std::string number = RowNumberText(index);
  canvas.DrawText(number, number_rect, RowNumberFont(), kRowNumberColor, kRowTextFormat);
  // A file name without "." adds nothing: the song name stands alone. One
  // buffer serves every row, so a frame reuses its storage.
  rowText.assign(song->GetSongName()).append(Dir::GetFileExtension(local->GetPath()));
  // The name starts where the number ends, so the number must be measured in the font it was drawn
  // with. Both share the same right edge.
  const int name_left = left + canvas.MeasureText(number, RowNumberFont()).cx;
  canvas.DrawText(rowText, RECT{name_left, row.top, number_rect.right, row.bottom},
                  RowTextFont(), kTextColor, kRowTextFormat);

  const std::string size = utility::FileSizeToString(local->GetFileSize());
  const std::string date = RowDateText(song->GetFinishTime());
  // Pointers spare a copy of artist and album on each paint; size and date are locals that live
  // until the loop is done. Column 0 is already drawn, so column 1 takes cells[0].
  const std::string* cells[] = {&song->GetArtist(), &song->GetAlbum(), &size, &date};
  for (int column = 1; column <= 4; ++column) {
    const int column_left = GetColumnLeft(column);
    canvas.DrawText(
        *cells[column - 1],
        RECT{column_left + 10, row.top, column_left + GetColumnWidth(column), row.bottom},
        RowNumberFont(), kTextColor, kRowTextFormat);
  }
}

void CRecentDownedList::OnItemEvent(CListElementUI* item, const TEventUI& event) {
  ModuleEntryScope entry;
  if (!item) return;
  // Delete acts on the whole selection. The panel and the page follow at once, since the list may
  // now be empty.
  if (event.Type == UIEVENT_KEYDOWN && event.chKey == VK_DELETE) {
    DeleteTasks(kListName, SelectedRows(), true, false);
    RefreshPanel();
    SwitchPage();
  } else if (event.Type == UIEVENT_DBLCLICK) {
    // A double click plays the row it hits, whatever else is selected.
    if (IDownloadData* download = host::Download())
      download->PlayTasks(kListName, {item->GetIndex()});
  }
}

// Unlike DrawItem, this still describes a song that has no local resource, with size 0 and an
// empty path.
std::string CRecentDownedList::GetItemToolTip(CListElementUI* item, POINT point) {
  const CSongInfoBase* song = item ? GetSongAt(item->GetIndex()) : nullptr;
  if (!song) return "";
  const CLocalResource* local = song->GetLocalRes();
  return "歌名:  " + song->GetSongName() + "\n歌手:  " + song->GetArtist() +
         "\n专辑:  " + song->GetAlbum() +
         "\n大小:  " + utility::FileSizeToString(local ? local->GetFileSize() : 0) +
         "\n本地路径:  " + (local ? local->GetPath() : std::string());
}

void CRecentDownedList::ShowMenu(const TNotifyUI& msg) {
  CMenuUI menu;
  menu.AddItem(kCmdPlay, "播放歌曲");
  // This has to stay the second item: EnableMenu reaches the submenu as ItemAt(1), because it has
  // no command id to search for.
  JxMenuItem& lists = menu.AddSubMenu("添加到播放列表");
  lists.SubItems().emplace_back(kCmdNewPlayList, "新建播放列表");
  lists.SubItems().push_back(JxMenuItem::Separator());
  // The names are read each time the menu opens, and a list's index is kept only in its command
  // id. RunCommand hands both base values on so that the id can be resolved.
  const std::vector<std::string> defaults = GetDefaultListNames();
  for (int i = 0; i < static_cast<int>(defaults.size()); ++i) {
    lists.SubItems().emplace_back(kCmdDefaultListBase + i, defaults[i]);
  }
  const std::vector<std::string> users = GetUserListNames();
  for (int i = 0; i < static_cast<int>(users.size()); ++i) {
    lists.SubItems().emplace_back(kCmdUserListBase + i, users[i]);
  }
  menu.AddItem(kCmdOpenFolder, "打开文件所在目录");
  menu.AddItem(kCmdCopyToPhone, "复制到手机");
  menu.AddItem(kCmdRemove, "从列表删除");
  menu.AddItem(kCmdDeleteFiles, "从本地删除");
  menu.AddItem(kCmdRedownload, "重新下载");
  menu.AddItem(kCmdSettings, "下载设置");
  EnableMenu(menu, SelectedRows());

  HWND owner = paintManager ? paintManager->GetPaintWindow() : host::MainWnd();
  const int id = menu.TrackPopupMenu(owner, ToScreen(owner, msg.ptMouse));
  // An id of 0 or below stands for no command, so nothing runs.
  if (id > 0) RunCommand(id);
}

void CRecentDownedList::EnableMenu(CMenuUI& menu, const std::vector<int>& rows) {
  auto disable = [&menu](std::initializer_list<int> ids) {
    for (int id : ids) {
      if (JxMenuItem* item = menu.FindItem(id)) item->SetEnabled(false);
    }
  };
  // With nothing selected, the commands that need songs are disabled along with the play-list
  // submenu; the settings item stays usable.
  if (rows.empty()) {
    disable(
        {kCmdPlay, kCmdRedownload, kCmdOpenFolder, kCmdRemove, kCmdDeleteFiles, kCmdCopyToPhone});
    if (JxMenuItem* lists = menu.ItemAt(1)) lists->SetEnabled(false);
    return;
  }
  bool any_file = false;
  std::set<std::string> folders;
  for (const CSongInfoBase* song : SongsAt(rows)) {
    const CLocalResource* local = song ? song->GetLocalRes() : nullptr;
    const std::string path = local ? local->GetPath() : std::string();
    // One existing file in the selection is enough to keep the file commands enabled, even if
    // other selected files are gone.
    if (!path.empty() && Dir::IsExistFile(path)) any_file = true;
    // Folders are compared in lower case, so paths that differ only in case count as one. A song
    // without a path adds an entry too, and any second entry disables opening the folder.
    folders.insert(Str2Lower(Dir::GetFilePath(path)));
  }
  if (!any_file) disable({kCmdOpenFolder, kCmdDeleteFiles, kCmdCopyToPhone});
  if (folders.size() > 1) disable({kCmdOpenFolder});
}

void CRecentDownedList::RunCommand(int id) {
  IDownloadData* download = host::Download();
  // The selection is read once, after the menu has closed, and each command works on this copy.
  const std::vector<int> rows = SelectedRows();
  switch (id) {
    case kCmdPlay:
      // Playing, like opening the folder below, uses only the first of the selected rows.
      if (download && !rows.empty()) download->PlayTasks(kListName, {rows.front()});
      return;
    case kCmdRemove: RemoveFromList(rows); return;
    case kCmdOpenFolder:
      if (download && !rows.empty()) download->OpenRowFolder(kListName, rows.front());
      return;
    case kCmdDeleteFiles: DeleteFiles(rows); return;
    case kCmdRedownload:
      if (download) download->RedownloadTasks(kListName, rows, 0);
      return;
    case kCmdSettings: ShowDownloadSettings(); return;
    case kCmdNewPlayList:
      // The rows are captured by value and become songs only when the callback runs. It also holds
      // `this`, so the page must still exist then.
      AddSongsToNewPlayList([this, rows] { return SongsAt(rows); });
      return;
    case kCmdCopyToPhone:
      if (download) {
        int out = -1;
        download->DownloadToPhone(SongsAt(rows), 1, "", out, "");
      }
      return;
    // The remaining ids belong to the play lists: 41009 was given to the default list at index 2,
    // 43000 to the user's first list.
    default: AddSongsByMenuId(id, kCmdDefaultListBase, kCmdUserListBase, SongsAt(rows)); return;
  }
}

void CRecentDownedList::RemoveFromList(const std::vector<int>& rows) {
  if (!ConfirmDelete(kListName, rows, false)) return;
  // This comes before the deletion because it looks the songs up by row; afterwards the same
  // numbers could name other songs or none.
  UpdatePhoneMarks(rows, false);
  DeleteTasks(kListName, rows, false, false);
  RefreshPanel();
  SwitchPage();
}

void CRecentDownedList::DeleteFiles(const std::vector<int>& rows) {
  CJxMessageBox box(300, 154);
  const int answer = box.ShowMessageBox(
      host::MainWnd(), "真的要删除文件吗？删除后本地文件将无法找回。", "删除", kJxBoxTwoButtons);
  // Any answer but the confirming one leaves the files, the list and the phone marks untouched.
  if (answer != kJxAnswerConfirm) return;
  UpdatePhoneMarks(rows, false);
  if (IDownloadData* download = host::Download())
    download->DeleteTasksWithFiles(kListName, rows, 0);
  RefreshPanel();
  SwitchPage();
}

// Showing the download area takes the highlight off this page's option. Showing this list starts
// it with no selection, and SwitchPage then decides between the list and the empty-state page.
// Other names change nothing.
void CRecentDownedList::OnShowList(const std::string& name) {
  if (name == names::kPageDownloadArea) {
    if (navOption) navOption->Selected(false, false);
  } else if (name == kListName) {
    if (navOption) navOption->Selected(true, false);
    if (listUI) listUI->UnSelectAllItems();
    SwitchPage();
  }
}

void CRecentDownedList::OnListItemChanged(const std::string& list, int a, int b) {
  // Rows are drawn from the module's current data, so a repaint is enough to show a changed task.
  if (list == kListName && listUI) listUI->Invalidate();
}

void CRecentDownedList::OnTaskInserted(const std::string& list, int a, int b,
                                       const std::string& text) {
  if (list != kListName) return;
  UpdateNavText();
  // `a` is taken as the index of the first new task. The module must already hold it, because the
  // rebuild compares its song count with the rows.
  RebuildRowsForInsert(a);
  SwitchPage();
}

void CRecentDownedList::OnTasksDeleted(const std::string& list, const Rows& rows) {
  if (list != kListName) return;
  UpdateNavText();
  RebuildRows();
  SwitchPage();
}

void CRecentDownedList::OnTasksMoved(const std::string& from, const Rows& rows,
                                     const std::string& to, int value) {
  // Rows that leave the list change it as much as rows that arrive.
  if (to != kListName && from != kListName) return;
  UpdateNavText();
  RebuildRows();
  SwitchPage();
}

void CRecentDownedList::OnTasksSelect(const std::string& list, const Rows& rows) {
  if (list == kListName) task_list::SelectRows(listUI, rows);
}

void CRecentDownedList::OnShowLocalList(CSongListBase* list) {
  if (navOption) navOption->Selected(false, false);
}

// Any status but 0 counts as connected here; the check column still depends on IsPhoneCheckMode.
void CRecentDownedList::OnPhoneStatusChanged(int status) { OnPhoneConnectChanged(status != 0); }

void CRecentDownedList::OnPhoneConnectChanged(bool connected) {
  if (!listUI) return;
  ShowCheckColumn(connected && IsPhoneCheckMode());
  SyncCheckMarks();
  listUI->Invalidate();
}

// Follows `show` as given, without asking for check mode or a connection as OnPhoneConnectChanged
// does.
void CRecentDownedList::OnPhoneCheckBoxShow(bool show) {
  if (!listUI) return;
  ShowCheckColumn(show);
  SyncCheckMarks();
  listUI->Invalidate();
}

// Ticks only the first row found for each key, so of several songs with the same key one gets the
// mark. Keys without a row are skipped.
void CRecentDownedList::OnPhoneSongsState(const std::string& text, const Keys& keys, int value) {
  CSongListBase* list = TaskList();
  if (keys.empty() || !list) return;
  const std::vector<CSongInfoBase*>& songs = list->GetSongInfoVector();
  // The index is built once for all keys, and its row numbers serve for both the songs vector and
  // the list control.
  const CPhoneKeyIndex index(songs);
  for (const std::string& key : keys) {
    const int row = index.FirstRow(key);
    if (row == CPhoneKeyIndex::kNoRow) continue;
    if (listUI) listUI->SetItemCheck(row, true);
    songs[row]->SetChecked(true);
  }
}

// The counterpart of OnPhoneSongsState, but it follows NextRow through all rows that share a key,
// so duplicates lose their marks as well.
void CRecentDownedList::OnPhoneSongsExist(const std::string& text, const Keys& keys) {
  CSongListBase* list = TaskList();
  if (keys.empty() || !list) return;
  const std::vector<CSongInfoBase*>& songs = list->GetSongInfoVector();
  const CPhoneKeyIndex index(songs);
  for (const std::string& key : keys) {
    for (int row = index.FirstRow(key); row != CPhoneKeyIndex::kNoRow; row = index.NextRow(row)) {
      if (listUI) listUI->SetItemCheck(row, false);
      songs[row]->SetChecked(false);
    }
  }
}

void CRecentDownedList::OnPhoneDisconnect() { ClearCheckMarks(); }

void CRecentDownedList::OnPhoneSelectionClear() { ClearCheckMarks(); }
