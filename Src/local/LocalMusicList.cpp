/*
 * Shows the songs of the module's current list as table rows and turns mouse, key and menu input
 * into calls on that module. Observer calls that change the list end in Refill, which resets the
 * row count and restores check marks; drawing then looks up each song by its row index. Commands
 * pass selected row indices back, so rows and module list have to stay in step. Editing spans
 * several events through editSong, editColumn and clickedColumn. Check marks live on the songs as
 * well as in the control, which lets Refill rebuild them.
 */
#include "local/LocalMusicList.h"

#include <memory>
#include <set>

#include "channel/HostAccess.h"
#include "common/ListColumns.h"
#include "common/ListHelpers.h"
#include "local/LocalPages.h"
#include "common/PhoneKeyIndex.h"
#include "common/PlayListActions.h"
#include "datadef/SongInfoBase.h"
#include "datadef/SongListBase.h"
#include "jxlib/Path.h"
#include "jxlib/SizeFormat.h"
#include "jxlib/StringUtil.h"
#include "os/Window.h"
#include "ui/Canvas.h"
#include "ui/ColorMgr.h"
#include "ui/JxMessageBox.h"
#include "ui/List.h"
#include "ui/ListElement.h"
#include "ui/ListHeader.h"
#include "ui/ListHeaderItem.h"
#include "ui/Menu.h"
#include "ui/PaintManager.h"
#include "ui/TabLayout.h"

namespace {

constexpr const char* kListName = "localmusicList";
constexpr DWORD kTextColor = 0xFF666666;

// Commands of the context menu.
constexpr int kCmdOpenFolder = 45000;
constexpr int kCmdPlay = 45001;
constexpr int kCmdCopyToPhone = 45002;
constexpr int kCmdRemove = 45003;
constexpr int kCmdDeleteFiles = 45004;
constexpr int kCmdRecognize = 45005;
constexpr int kCmdEdit = 45006;
constexpr int kCmdNewPlayList = 45007;
// BuildMenu adds a list's index to these bases, so the third default list gets 45402 and the third
// user list 48002. The gap between the bases leaves room for 2600 default lists before the ranges
// meet.
constexpr int kCmdDefaultListBase = 45400;
constexpr int kCmdUserListBase = 48000;

// Menu positions, separators counted.
enum MenuPosition {
  // The missing positions 2, 5 and 8 are the separators that BuildMenu adds. EnableMenu addresses
  // entries by these numbers, so a change of order there has to be repeated here.
  kPosPlay = 0,
  kPosAddToList = 1,
  kPosOpenFolder = 3,
  kPosCopyToPhone = 4,
  kPosRemove = 6,
  kPosDeleteFiles = 7,
  kPosRecognize = 9,
  kPosEdit = 10,
  kMenuPositions = 11,
};

// Editable columns.
enum EditColumn { kEditTitle = 0, kEditArtist = 1, kEditAlbum = 2 };

// The song column is added at 160 and may shrink to 120.
constexpr ListColumn kColumns[] = {
    {"歌曲", 160, 120}, {"歌手", 85, 85}, {"专辑", 85, 85}, {"大小", 75, 75}, {"添加时间", 85, 85},
};

// Translates a header's text into the key that SortCurList receives. The texts have to match
// kColumns exactly, and the keys are not column indices throughout: the size column is the fourth
// one but sorts by 100. An unknown text gives -1.
int SortKeyOf(const std::string& header) {
  if (header == "歌曲") return 0;
  if (header == "歌手") return 1;
  if (header == "专辑") return 2;
  if (header == "大小") return 100;
  if (header == "添加时间") return 4;
  return -1;
}

// Depends on the editable columns being the first three of the table, numbered without gaps. It
// rejects -1, meaning no column, as well as size (3) and date (4).
bool IsEditColumn(int column) { return column >= kEditTitle && column <= kEditAlbum; }

std::string EditText(const CSongInfoBase* song, int column) {
  switch (column) {
    case kEditArtist: return song->GetArtist();
    case kEditAlbum: return song->GetAlbum();
    default: return song->GetSongName();
  }
}

// A null song and a song without a local resource both give an empty path, so callers need only
// one test.
std::string LocalPath(const CSongInfoBase* song) {
  const CLocalResource* local = song ? song->GetLocalRes() : nullptr;
  return local ? local->GetPath() : std::string();
}

using list_helpers::Phone;
using list_helpers::ToScreen;

bool IsPhoneReady() {
  IAndroidMgrData* phone = Phone();
  return phone && phone->IsDeviceAttached() && list_helpers::IsPhoneConnected(phone);
}

// Walks the whole tree below the list, because songs in child lists that are not on screen can
// carry check marks too.
void ClearChecks(CSongListBase* list) {
  if (!list) return;
  for (CSongInfoBase* song : list->GetSongInfoVector()) {
    if (song) song->SetChecked(false);
  }
  for (CSongListBase* child : list->GetChildrenVector()) ClearChecks(child);
}

}  // namespace

// InitList has to come first, since Refill does nothing without the list pointer. Registration
// comes last, so module and phone events reach a table that is already set up.
CLocalMusicList::CLocalMusicList() {
  InitList();
  Refill();
  host::Register(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
  host::Register(names::kObsAndroid, static_cast<IAndroidMgrDataObserver*>(this));
}

CLocalMusicList::~CLocalMusicList() {
  // Both registrations are undone before the list is tested, because the constructor makes them
  // even when the control was not found.
  host::Unregister(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
  host::Unregister(names::kObsAndroid, static_cast<IAndroidMgrDataObserver*>(this));
  if (!list) return;
  // The control is looked up in the main window rather than owned here, so it must not keep
  // callbacks that point to this object once it is gone.
  list->SetListRenderCallback(nullptr);
  list->SetListEventCallback(nullptr);
}

// GetItemToolTip leaves out its whole format line when the result is empty, sample rate and bit
// rate included.
std::string CLocalMusicList::FormatName(int code) {
  switch (code) {
    case kFormatWma: return "WMA";
    case kFormatMp3: return "MP3";
    case kFormatApe: return "APE";
    case kFormatFlac: return "FLAC";
    case kFormatCd: return "CD";
    case kFormatWave: return "WAVE";
    case kFormatOgg: return "OGG";
    case kFormatAc3: return "AC3";
    case kFormatM4a: return "M4A  ";
    case kFormatMidi: return "MIDI  ";
    case kFormatTta: return "TTA  ";
    default: return "";
  }
}

void CLocalMusicList::InitList() {
  // On hands back the control it was given, so the lookup and the menu wiring are one step. A null
  // result ends the setup, and the other methods test the pointer for that reason.
  list = routes.On(host::FindMain<CListUI>(kListName), "menu",
                   [this](TNotifyUI& msg) { ShowMenu(msg); });
  if (!list) return;
  // Moving the focus away stores the typed text. After an explicit commit this does nothing,
  // because CommitEditor has already reset editColumn.
  routes.On(list, "itemeditorkillfocus", [this](TNotifyUI&) { CommitEditor(); });
  // The notification carries the row in lParam and the new check state in wParam; the single row
  // is wrapped in a vector to share the path used for many rows.
  routes.On(list, "itemcheck", [this](TNotifyUI& msg) {
    SetPhoneSelection({static_cast<int>(msg.lParam)}, msg.wParam != 0);
  });
  paintManager = list->GetManager();
  list->SetListRenderCallback(this);
  list->SetListEventCallback(this);
  list->SetSelectedItemBkColor(CColorMgr::GetInstance().GetColor("NetSong.ListSelect"));
  list->SetHotItemBkColor(CColorMgr::GetInstance().GetColor("NetSong.ListHover"));
  list->SetAcceptDrop(true);
  list->SetMultiSelect(true);
  header = list->GetHeader();
  if (header) {
    header->SetBkImage("img_uidown_headerbk.png");
    // Columns are added only to an empty header, so one that already holds items does not get a
    // second set. The routes below are needed in both cases.
    if (header->GetCount() == 0) AddColumns();
    RouteHeaderItems();
  }
  ShowCheckColumn(IsPhoneReady());
}

void CLocalMusicList::AddColumns() { AddListColumns(header, kColumns); }

void CLocalMusicList::RouteHeaderItems() {
  for (int column = 0; column < header->GetCount(); ++column) {
    CListHeaderItemUI* item = header->GetHeaderItem(column);
    // The sort key is taken from the item's text at the time of the click, not from the loop's
    // column number.
    routes.On(item, "headerclick", [item](TNotifyUI&) {
      if (ILocalMusicData* local = host::LocalMusic())
        local->SortCurList(SortKeyOf(item->GetName()));
    });
    routes.On(item, "headercheck", [this](TNotifyUI& msg) {
      SetPhoneSelection(list_helpers::AllRows(GetRowCount()), msg.wParam != 0);
    });
  }
}

void CLocalMusicList::ShowCheckColumn(bool show) {
  if (!list) return;
  list->SetShowCheckBox(show);
  list->SetHeaderCheckVisible(show);
}

// The list is asked for on each call instead of being stored, because the module can replace it
// between events. Do not keep the result beyond the current handler.
CSongListBase* CLocalMusicList::CurrentList() {
  ILocalMusicData* local = host::LocalMusic();
  CSongListBase* current = nullptr;
  if (!local || !local->GetCurList(current)) return nullptr;
  return current;
}

int CLocalMusicList::GetRowCount() const {
  CSongListBase* current = CurrentList();
  return current ? static_cast<int>(current->GetSongInfoVector().size()) : 0;
}

std::vector<int> CLocalMusicList::SelectedRows() const { return list_helpers::SelectedRows(list); }

std::vector<CSongInfoBase*> CLocalMusicList::SelectedSongs() const {
  std::vector<CSongInfoBase*> songs;
  ILocalMusicData* local = host::LocalMusic();
  const std::vector<int> rows = SelectedRows();
  // A failed lookup returns an empty vector rather than whatever the module may have put into
  // songs.
  if (!local || rows.empty() || !local->GetSongsByRows(rows, songs)) return {};
  return songs;
}

// Without layout data, or for a column outside the header, the result is 0, which keeps the index
// inside rcColumn. ColumnWidth follows the same rule.
int CLocalMusicList::ColumnLeft(int column) const {
  const TListInfoUI* info = list ? list->GetListInfo() : nullptr;
  if (!info || column < 0 || column >= info->nColumns) return 0;
  return info->rcColumn[column].left;
}

int CLocalMusicList::ColumnWidth(int column) const {
  const TListInfoUI* info = list ? list->GetListInfo() : nullptr;
  if (!info || column < 0 || column >= info->nColumns) return 0;
  return RectWidth(info->rcColumn[column]);
}

// Rebuilds the rows from the module's current list: sets the row count, restores the marks stored
// on the songs, and leaves edit mode if the edited song is no longer in the list. A missing list
// counts as zero rows.
void CLocalMusicList::Refill() {
  if (!list) return;
  CSongListBase* current = CurrentList();
  const int count = GetRowCount();
  list->ResetRows(count);
  bool edit_song_kept = false;
  if (count > 0 && current) {
    const std::vector<CSongInfoBase*>& songs = current->GetSongInfoVector();
    for (int row = 0; row < count; ++row) {
      if (!songs[row]) continue;
      // Only set marks are written, so this relies on ResetRows leaving the rows unchecked.
      if (songs[row]->IsChecked()) list->SetItemCheck(row, true);
      // editSong is compared as a pointer and not dereferenced, since the song behind it may
      // already be gone.
      if (songs[row] == editSong) edit_song_kept = true;
    }
  }
  // The module may have freed the song under edit with the list it replaced.
  if (!edit_song_kept) {
    editSong = nullptr;
    editColumn = -1;
  }
}

void CLocalMusicList::Repaint() {
  if (list) list->Invalidate();
}

void CLocalMusicList::UpdateHeaderCheck(CSongListBase* shown) {
  if (list && shown && list->IsShowCheckBox() && shown->IsAllChecked()) list->SetHeaderCheck(true);
}

// Draws one row by looking up the song at the item's index in the module's list. The index is
// checked against the present size because the list can shrink before the rows are refilled.
void CLocalMusicList::DrawItem(ICanvas& canvas, const RECT& row, CListElementUI* item) {
  if (!item || !list) return;
  CSongListBase* current = CurrentList();
  const int index = item->GetIndex();
  if (!current || index < 0 || index >= static_cast<int>(current->GetSongInfoVector().size()))
    return;
  const CSongInfoBase* song = current->GetSongInfoVector()[index];
  if (!song || !song->GetLocalRes()) return;
  const CLocalResource* local = song->GetLocalRes();

  // Text uses the band from 15 to 30 pixels below the row's top, and the background image only the
  // last pixel line. A row from 100 to 145 has its text at 115 to 130 and its image at 144 to 145.
  const int top = row.top + 15;
  const int bottom = row.top + 30;
  canvas.DrawImage(RowBackImage(), RECT{row.left, row.bottom - 1, row.right, row.bottom});

  // The wider indent of 24 pixels leaves room for the check box; without one the number starts 10
  // pixels in.
  const int x = ColumnLeft(0) + (list->IsShowCheckBox() ? 24 : 10);
  const int right = x + ColumnWidth(0) - 15;
  const std::string number = RowNumberText(index);
  canvas.DrawText(number, RECT{x, top, right, bottom}, RowNumberFont(), kRowNumberColor,
                  kRowTextFormat);
  // The title starts behind the measured number, so longer row numbers push it right instead of
  // running into it. With x at 10 and a number 20 pixels wide, the title begins at 35.
  const int title_left = x + canvas.MeasureText(number, RowNumberFont()).cx + 5;
  // One buffer serves every row, so a frame reuses its storage.
  rowText.assign(song->GetSongName()).append(Dir::GetFileExtension(local->GetPath()));
  canvas.DrawText(rowText, RECT{title_left, top, right, bottom}, RowNumberFont(), kTextColor,
                  kRowTextFormat);

  const std::string size = utility::FileSizeToString(local->GetFileSize());
  const std::string date = RowDateText(JxLib::DateTime::FromTime(song->GetAddedTime()));
  // Pointers avoid copying artist and album for each row drawn. Size and date are named locals so
  // that they live until the loop ends. Column 1 reads entry 0 and column 4 reads entry 3; column
  // 0 was drawn above.
  const std::string* cells[] = {&song->GetArtist(), &song->GetAlbum(), &size, &date};
  for (int column = 1; column <= 4; ++column) {
    const int left = ColumnLeft(column);
    canvas.DrawText(*cells[column - 1],
                    RECT{left + 10, top, left + ColumnWidth(column) - 10, bottom},
                    RowNumberFont(), kTextColor, kRowTextFormat);
  }
}

void CLocalMusicList::OnItemEventBefore(CListElementUI* item, const TEventUI& event) {
  if (!list) return;
  if (event.Type == UIEVENT_BUTTONUP && list->GetSelectedIndices().empty()) EndEditMode();
  // The toolkit sends "menu" while it handles the press, so the column the
  // edit command uses has to be known before that.
  if (event.Type == UIEVENT_RBUTTONDOWN) {
    if (list->GetItemEditor()->IsOpen()) {
      CommitEditor();
      EndEditMode();
    }
    clickedColumn = list->HitTestColumn(event.ptMouse);
  }
}

void CLocalMusicList::OnItemEvent(CListElementUI* item, const TEventUI& event) {
  ILocalMusicData* local = host::LocalMusic();
  if (!list || !local) return;
  switch (event.Type) {
    case UIEVENT_KEYDOWN:
      // Removal by key waits for the idle state, just as ShowMenu does for the menu command.
      if (event.chKey == VK_DELETE && local->GetWorkState() == kLocalIdle) {
        local->RemoveSongs(SelectedRows());
      }
      break;
    case UIEVENT_BUTTONUP: HandleLeftRelease(event); break;
    // A double click takes the same call as the menu's play command, with the whole selection.
    case UIEVENT_DBLCLICK: local->PlaySongs(0, SelectedRows()); break;
    default: break;
  }
}

// Collects the lines first and joins them afterwards, so optional ones can drop out without
// leaving blank lines. A song without a local resource still shows title, artist and album.
std::string CLocalMusicList::GetItemToolTip(CListElementUI* item, POINT point) {
  ILocalMusicData* local = host::LocalMusic();
  if (!item || !local || item->GetIndex() < 0) return "";
  const CSongInfoBase* song = local->GetSongByRow(item->GetIndex());
  if (!song) return "";
  std::vector<std::string> lines = {"歌名:  " + song->GetSongName(), "歌手:  " + song->GetArtist(),
                                    "专辑:  " + song->GetAlbum()};
  if (const CLocalResource* res = song->GetLocalRes()) {
    const std::string format = FormatName(res->GetFormat());
    if (!format.empty()) {
      std::string line = "格式:  " + format + "  ";
      if (!res->GetSampleRate().empty()) line += res->GetSampleRate() + "  ";
      if (!res->GetBps().empty()) line += res->GetBps() + "  ";
      lines.push_back(line);
    }
    if (res->GetLength() > 0) {
      // The length is in milliseconds: 185400 becomes 185 seconds and is shown as 3:05, with the
      // seconds padded to two digits.
      const int seconds = res->GetLength() / 1000;
      lines.push_back("长度:  " + StringFormat("%d:%02d", seconds / 60, seconds % 60));
    }
    lines.push_back("本地路径:  " + res->GetPath());
  }
  std::string tip;
  // The line break goes in front of each line except the first, so the tip does not end with an
  // empty line.
  for (const std::string& line : lines) tip += (tip.empty() ? "" : "\n") + line;
  return tip;
}

// Appends to the caller's vector without clearing it, and returns true even when nothing is
// selected.
bool CLocalMusicList::GetDragData(std::vector<CSongInfoBase*>& songs) {
  for (CSongInfoBase* song : SelectedSongs()) songs.push_back(song);
  return true;
}

void CLocalMusicList::ShowMenu(const TNotifyUI& msg) {
  ILocalMusicData* local = host::LocalMusic();
  // The menu opens only when the module is idle and has a current list, so its commands are not
  // offered in the middle of a scan or recognition.
  if (!local || local->GetWorkState() != kLocalIdle || !CurrentList()) return;
  CMenuUI menu;
  BuildMenu(menu);
  EnableMenu(menu);
  HWND owner = paintManager ? paintManager->GetPaintWindow() : host::MainWnd();
  // The call gives back the chosen id after the menu closes, and RunCommand then reads the
  // selection itself. A result of 0 means that nothing was chosen.
  const int id = menu.TrackPopupMenu(owner, ToScreen(owner, msg.ptMouse));
  if (id > 0) RunCommand(id);
}

void CLocalMusicList::BuildMenu(CMenuUI& menu) const {
  menu.AddItem(kCmdPlay, "播放");
  // The reference points to an entry held by the menu, so the submenu is filled completely before
  // further top-level entries are added.
  JxMenuItem& lists = menu.AddSubMenu("添加到播放列表");
  lists.SubItems().emplace_back(kCmdNewPlayList, "新建播放列表");
  lists.SubItems().push_back(JxMenuItem::Separator());
  const std::vector<std::string> defaults = GetDefaultListNames();
  for (int i = 0; i < static_cast<int>(defaults.size()); ++i) {
    lists.SubItems().emplace_back(kCmdDefaultListBase + i, defaults[i]);
  }
  lists.SubItems().push_back(JxMenuItem::Separator());
  const std::vector<std::string> users = GetUserListNames();
  for (int i = 0; i < static_cast<int>(users.size()); ++i) {
    lists.SubItems().emplace_back(kCmdUserListBase + i, users[i]);
  }
  menu.AddSeparator();
  menu.AddItem(kCmdOpenFolder, "打开文件所在目录");
  menu.AddItem(kCmdCopyToPhone, "复制到手机");
  menu.AddSeparator();
  menu.AddItem(kCmdRemove, "从列表删除");
  menu.AddItem(kCmdDeleteFiles, "从本地删除");
  menu.AddSeparator();
  menu.AddItem(kCmdRecognize, "识别歌曲信息");
  menu.AddItem(kCmdEdit, "编辑歌曲信息");
}

// Starts from a fully enabled menu and switches entries off rule by rule; the rules add up. An
// empty selection disables everything and ends there.
void CLocalMusicList::EnableMenu(CMenuUI& menu) const {
  auto disable = [&menu](std::initializer_list<int> positions) {
    for (int position : positions) {
      if (JxMenuItem* item = menu.ItemAt(position)) item->SetEnabled(false);
    }
  };
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) {
    for (int position = 0; position < kMenuPositions; ++position) disable({position});
    return;
  }
  bool any_file = false;
  std::set<std::string> folders;
  for (const CSongInfoBase* song : SelectedSongs()) {
    const std::string path = LocalPath(song);
    if (!path.empty() && Dir::IsExistFile(path)) any_file = true;
    // Folders are compared in lower case, since Windows paths ignore case: D:\Music and d:\music
    // count as one folder.
    folders.insert(Str2Lower(Dir::GetFilePath(path)));
  }
  if (!any_file) {
    // Only removal from the list stays enabled here, so entries whose files no longer exist can
    // still be cleared out.
    disable({kPosPlay, kPosAddToList, kPosOpenFolder, kPosCopyToPhone, kPosDeleteFiles,
             kPosRecognize, kPosEdit});
  }
  if (folders.size() > 1) disable({kPosOpenFolder, kPosCopyToPhone});
  if (rows.size() > 1) disable({kPosEdit});
}

void CLocalMusicList::RunCommand(int id) {
  ILocalMusicData* local = host::LocalMusic();
  if (!local) return;
  const std::vector<int> rows = SelectedRows();
  switch (id) {
    case kCmdOpenFolder:
      // The first row is enough, because EnableMenu disables this command when the selection spans
      // several folders.
      if (!rows.empty()) local->OpenSongFolder(rows.front());
      return;
    case kCmdPlay: local->PlaySongs(0, rows); return;
    case kCmdCopyToPhone:
      if (IDownloadData* download = host::Download()) {
        int out = -1;
        download->DownloadToPhone(SelectedSongs(), 1, "", out, "");
      }
      return;
    case kCmdRemove:
      // The phone selection finds its songs by row, so it has to be updated before RemoveSongs
      // shifts the rows; afterwards the same numbers would name other songs.
      SetPhoneSelection(rows, false);
      local->RemoveSongs(rows);
      return;
    case kCmdDeleteFiles: DeleteFiles(); return;
    case kCmdRecognize: local->RecognizeSongs(rows); return;
    case kCmdEdit: StartEditCommand(); return;
    case kCmdNewPlayList:
      // The songs are passed as a callback, so the selection is read when the callback runs and
      // not when the command is chosen.
      AddSongsToNewPlayList([this] { return SelectedSongs(); });
      return;
    // The remaining ids belong to the playlist submenu. Both bases are passed so that an id can be
    // turned back into a list index, such as 48002 into user list 2.
    default: AddSongsByMenuId(id, kCmdDefaultListBase, kCmdUserListBase, SelectedSongs()); return;
  }
}

void CLocalMusicList::DeleteFiles() {
  // The rows are read before the question appears, so the answer applies to the selection it was
  // asked about.
  const std::vector<int> rows = SelectedRows();
  CJxMessageBox box(300, 139);
  const int answer =
      box.ShowMessageBox(host::MainWnd(), "真的要删除文件吗？删除后本地文件将无法找回。",
                         names::kMessageBoxTitle, kJxBoxTwoButtons, false, 0);
  if (answer != kJxAnswerConfirm) return;
  // As in the remove command, the phone selection goes first, while the row numbers still name
  // these songs.
  SetPhoneSelection(rows, false);
  if (ILocalMusicData* local = host::LocalMusic()) local->DeleteSongFiles(rows);
}

// Opens the editor on the first selected row, in the column of the last right press. A press on
// size or date falls back to the title. Setting editSong also starts edit mode, in which
// HandleLeftRelease lets left clicks move the editor.
void CLocalMusicList::StartEditCommand() {
  ILocalMusicData* local = host::LocalMusic();
  const std::vector<int> rows = SelectedRows();
  if (!local || rows.empty()) return;
  CSongInfoBase* song = local->GetSongByRow(rows.front());
  if (!song) return;
  editSong = song;
  editColumn = IsEditColumn(clickedColumn) ? clickedColumn : kEditTitle;
  OpenEditor(rows.front(), editColumn);
}

void CLocalMusicList::SetPhoneSelection(const std::vector<int>& rows, bool checked) {
  IAndroidMgrData* phone = Phone();
  ILocalMusicData* local = host::LocalMusic();
  if (!phone || !local) return;
  const int state = phone->GetPhoneState();
  if (state == list_helpers::kPhoneConnected) return;
  std::vector<CSongInfoBase*> songs;
  // Songs are resolved before any phone call, so a failed or empty lookup leaves the existing
  // selection as it was.
  if (!local->GetSongsByRows(rows, songs) || songs.empty()) return;
  // In these two states the old copy selection is dropped before the new songs go in. Doing this
  // after the add would drop them as well.
  if (state == 4 || state == 6) {
    phone->ResetCopySelection();
    phone_events::PhoneCheckBoxShow(true);
    phone_events::PhoneSelectionClear();
  }
  if (checked) {
    phone->AddCopySelection(songs);
  } else {
    phone->RemoveCopySelection(songs);
  }
}

// Writes the editor's text into the edited song and has the module save it. Without a song or an
// editable column it does nothing, which makes repeated calls harmless.
void CLocalMusicList::CommitEditor() {
  if (!list || !editSong || !IsEditColumn(editColumn)) return;
  const std::string text = list->GetItemEditor()->GetText();
  switch (editColumn) {
    case kEditTitle: editSong->SetSongName(text); break;
    case kEditArtist: editSong->SetArtist(text); break;
    default: editSong->SetAlbum(text); break;
  }
  // Reset before saving, so a focus loss that follows finds nothing left to commit. editSong is
  // kept, because HandleLeftRelease uses it to tell that edit mode is still on.
  editColumn = -1;
  if (ILocalMusicData* local = host::LocalMusic()) local->SaveSongInfo(editSong);
}

// The song is forgotten before the editor closes; if closing raises the focus notification,
// CommitEditor then stores nothing. Callers that want to keep the text have to commit first.
void CLocalMusicList::EndEditMode() {
  editSong = nullptr;
  editColumn = -1;
  if (list) list->GetItemEditor()->Close();
}

// The text comes from editSong, so callers set it to the song of this row beforehand.
void CLocalMusicList::OpenEditor(int row, int column) {
  CListItemEditorUI* editor = list ? list->GetItemEditor() : nullptr;
  if (!editor || !editSong) return;
  editor->SetText(EditText(editSong, column));
  editor->Open(row, column);
}

// Moves an active edit to the clicked cell. With the title of one row open, a click on the artist
// of row 5 commits the title and reopens the editor at row 5, column 1. A click on size or date
// ends edit mode, and without an edited song a click starts none. The caller has already checked
// the list pointer.
void CLocalMusicList::HandleLeftRelease(const TEventUI& event) {
  if (list->GetItemEditor()->IsOpen()) CommitEditor();
  const int column = list->HitTestColumn(event.ptMouse);
  if (!editSong || !IsEditColumn(column)) {
    EndEditMode();
    return;
  }
  ILocalMusicData* local = host::LocalMusic();
  const std::vector<int> rows = SelectedRows();
  CSongInfoBase* song = local && !rows.empty() ? local->GetSongByRow(rows.front()) : nullptr;
  if (!song) {
    EndEditMode();
    return;
  }
  editColumn = column;
  editSong = song;
  OpenEditor(rows.front(), column);
}

void CLocalMusicList::OnShowLocalList(CSongListBase* shown) {
  if (!shown) return;
  Refill();
  SwitchLocalPage();
  UpdateHeaderCheck(shown);
}

void CLocalMusicList::OnLocalSongChanged(int a, int b) {
  Refill();
  Repaint();
  UpdateHeaderCheck(CurrentList());
}

void CLocalMusicList::OnLocalListChanged(const std::string& text) { Repaint(); }

void CLocalMusicList::OnLocalListReload() {
  if (!list) return;
  const int count = GetRowCount();
  // Surplus rows go first: when the list shrinks from 10 songs to 7, the rows from index 7 on are
  // removed before Refill restores the rest.
  list->RemoveRowsFrom(count);
  Refill();
}

void CLocalMusicList::OnLocalSearchResult(CSongListBase* result, const std::string& keyword) {
  Refill();
}

void CLocalMusicList::OnLocalViewChanged(int code) {
  if (code == 2) Refill();
}

void CLocalMusicList::OnScanStart() {
  if (!ShouldShowLocalEmptyWnd()) return;
  host::SetConfigBool(names::kSectionApp, names::kKeyShowLocalNotice, false);
  SwitchLocalPage();
}

void CLocalMusicList::OnScanAdded(int count) { Refill(); }

void CLocalMusicList::OnRecognizeStart() { Refill(); }

void CLocalMusicList::OnRecognizeCount(int count) {
  // A count of zero skips the rebuild of the rows.
  if (count != 0) Refill();
}

void CLocalMusicList::OnRecognizeFinish(int reason, int count) { Refill(); }

void CLocalMusicList::OnLocalMusicLoaded() {
  // The flag defaults to true and is cleared at once, so this block runs on the first load only;
  // later loads just refill the table.
  if (host::ConfigBool(names::kSectionApp, names::kKeyShowLocalNotice, true)) {
    host::SetConfigBool(names::kSectionApp, names::kKeyShowLocalNotice, false);
    auto* tabs = host::FindMain<CTabLayoutUI>(names::kRightTabs);
    // The page changes only if the empty page is in front, so a user who is looking at another
    // page is not moved away.
    if (tabs && tabs->GetCurSelName() == names::kPageLocalEmpty) SwitchLocalPage();
    ILocalMusicData* local = host::LocalMusic();
    CSongListBase* root = nullptr;
    if (local && local->GetRootList(root) && root) local->SetCurList(root);
  }
  // Refill follows SetCurList, so that the rows come from the root list just selected.
  Refill();
}

void CLocalMusicList::OnPhoneStatusChanged(int status) { OnPhoneConnectChanged(status != 0); }

void CLocalMusicList::OnPhoneSongsState(const std::string& text, const Keys& keys, int value) {
  CSongListBase* current = CurrentList();
  if (!list || !current || current->GetSongInfoVector().empty() || keys.empty()) return;
  const std::vector<CSongInfoBase*>& songs = current->GetSongInfoVector();
  // The index is built once per call, so the songs need not be searched again for each key.
  const CPhoneKeyIndex index(songs);
  for (const std::string& key : keys) {
    // Only the first row with a key is checked, even if the list holds the song several times.
    // OnPhoneSongsExist, in contrast, visits each matching row.
    const int row = index.FirstRow(key);
    if (row == CPhoneKeyIndex::kNoRow) continue;
    list->SetItemCheck(row, true);
    // The mark is stored on the song as well, otherwise the next Refill would lose it.
    songs[row]->SetChecked(true);
  }
}

void CLocalMusicList::OnPhoneSongsExist(const std::string& text, const Keys& keys) {
  CSongListBase* current = CurrentList();
  if (!list || !current || current->GetSongInfoVector().empty()) return;
  const std::vector<CSongInfoBase*>& songs = current->GetSongInfoVector();
  const CPhoneKeyIndex index(songs);
  for (const std::string& key : keys) {
    // Follows the chain of rows that share the key: if rows 2 and 9 have the same one, both are
    // unchecked.
    for (int row = index.FirstRow(key); row != CPhoneKeyIndex::kNoRow; row = index.NextRow(row)) {
      list->SetItemCheck(row, false);
      songs[row]->SetChecked(false);
    }
  }
  Refill();
}

void CLocalMusicList::OnPhoneDisconnect() { OnPhoneSelectionClear(); }

void CLocalMusicList::OnPhoneSelectionClear() {
  // Refill does not touch the header's check box, so it is cleared separately.
  if (list) list->SetHeaderCheck(false);
  ILocalMusicData* local = host::LocalMusic();
  CSongListBase* root = nullptr;
  // Starts at the root, so marks in lists that are not shown go too. Refill then draws from songs
  // without marks.
  if (local && local->GetRootList(root)) ClearChecks(root);
  Refill();
}

void CLocalMusicList::OnPhoneCheckBoxShow(bool show) {
  ShowCheckColumn(show);
  Repaint();
}

void CLocalMusicList::OnPhoneConnectChanged(bool connected) {
  if (!list) return;
  // The event alone is not enough; the phone module also has to report an attached and connected
  // device.
  const bool show = connected && IsPhoneReady();
  ShowCheckColumn(show);
  if (show) {
    CSongListBase* current = CurrentList();
    const int count = current ? static_cast<int>(current->GetSongInfoVector().size()) : 0;
    for (int row = 0; row < count; ++row) {
      const CSongInfoBase* song = current->GetSongInfoVector()[row];
      // The rows are not reset here, so each one is set explicitly, either to checked or to
      // unchecked.
      list->SetItemCheck(row, song && song->IsChecked());
    }
  }
  Repaint();
}
