/*
 * Keeps a list control in step with the children of the library's root list and turns mouse, key
 * and menu input into calls on the local music module. Rows hold no data of their own: a row index
 * is looked up in those children when the row is drawn, pressed or asked for a tooltip, so the row
 * count has to follow the number of groups. A press sets the module's current list, and the menu,
 * the delete key and the rename then act on that list. Changes come back through observer calls,
 * many of which refill the rows.
 */
#include "local/LocalArrangeList.h"

#include <memory>
#include <vector>

#include "channel/HostAccess.h"
#include "common/ListColumns.h"
#include "common/ListHelpers.h"
#include "local/LocalPages.h"
#include "common/PlayListActions.h"
#include "datadef/SongListBase.h"
#include "jxlib/StringUtil.h"
#include "os/OsServices.h"
#include "os/Window.h"
#include "ui/Canvas.h"
#include "ui/ColorMgr.h"
#include "ui/List.h"
#include "ui/ListElement.h"
#include "ui/Menu.h"
#include "ui/PaintManager.h"

namespace {

constexpr const char* kListName = "LocalMusicArrangeList";

constexpr int kCmdOpenFolder = 44000;
constexpr int kCmdPlay = 44001;
constexpr int kCmdRescan = 44002;
constexpr int kCmdRemove = 44004;
constexpr int kCmdDelete = 44005;
constexpr int kCmdRecognize = 44006;
constexpr int kCmdRename = 44007;
constexpr int kCmdNewPlayList = 44008;
// The list at index i gets base + i as its menu id, so the third default list is 44402 and the
// third user list 45002. The gap holds 600 default lists before their ids would run into the user
// ones.
constexpr int kCmdDefaultListBase = 44400;
constexpr int kCmdUserListBase = 45000;

// "localmusiclib"/"scantype" before a rescan of a group.
constexpr int kScanTypeCurrentFolder = 2;
constexpr int kScanTypeAllAgain = 3;

// A group's icon, plain or for a selected row.
enum class GroupIcon { kFolder, kFixedFolder, kArtist };
const std::string& GroupIconImage(GroupIcon icon, bool selected) {
  // Rows follow the order of GroupIcon and columns are plain, then selected, so a new icon needs
  // an entry in both places. The table is static, which keeps the returned reference valid after
  // the call.
  static const std::string images[3][2] = {
      {"icon_uidownload_bydir_1.png", "icon_uidownload_bydir_2.png"},
      {"icon_uidownbydir_1.png", "icon_uidownbydir_2.png"},
      {"icon_uidownbyartist_1.png", "icon_uidownbyartist_2.png"}};
  return images[static_cast<int>(icon)][selected ? 1 : 0];
}

// The ids carry positions in the two name vectors as they are when the menu is built; RunCommand
// hands the same two bases to AddSongsByMenuId to turn an id back into a list.
void AddPlayListSubMenu(CMenuUI& menu, bool enabled) {
  JxMenuItem& sub = menu.AddSubMenu("添加到播放列表");
  sub.SetEnabled(enabled);
  sub.SubItems().emplace_back(kCmdNewPlayList, "新建播放列表");
  sub.SubItems().push_back(JxMenuItem::Separator());
  const std::vector<std::string> defaults = GetDefaultListNames();
  for (size_t i = 0; i < defaults.size(); ++i) {
    sub.SubItems().emplace_back(kCmdDefaultListBase + static_cast<int>(i), defaults[i]);
  }
  sub.SubItems().push_back(JxMenuItem::Separator());
  const std::vector<std::string> users = GetUserListNames();
  for (size_t i = 0; i < users.size(); ++i) {
    sub.SubItems().emplace_back(kCmdUserListBase + static_cast<int>(i), users[i]);
  }
}

void AddEntry(CMenuUI& menu, int id, const std::string& text, bool enabled) {
  menu.AddItem(id, text).SetEnabled(enabled);
}

// The menu of a directory group; a group without content keeps only
// "重新扫描" and "从列表删除".
void BuildDirectoryMenu(CMenuUI& menu, const CSongListBase& group) {
  const bool content = group.HasContent();
  const bool removable = group.IsRemovable();
  AddEntry(menu, kCmdOpenFolder, "打开文件夹", content);
  menu.AddSeparator();
  AddEntry(menu, kCmdPlay, "播放", content);
  AddPlayListSubMenu(menu, content);
  menu.AddSeparator();
  AddEntry(menu, kCmdRescan, "重新扫描", true);
  menu.AddSeparator();
  // A group that may not be removed has both removal entries greyed even when it has content;
  // deleting from disk needs content as well.
  AddEntry(menu, kCmdRemove, "从列表删除", removable);
  AddEntry(menu, kCmdDelete, "从本地删除", removable && content);
  menu.AddSeparator();
  AddEntry(menu, kCmdRecognize, "识别歌曲信息", content);
}

void BuildArtistMenu(CMenuUI& menu, const CSongListBase& group) {
  const bool content = group.HasContent();
  AddEntry(menu, kCmdPlay, "播放", content);
  AddPlayListSubMenu(menu, content);
  menu.AddSeparator();
  AddEntry(menu, kCmdRescan, "重新扫描", true);
  AddEntry(menu, kCmdRename, "重命名", content);
  menu.AddSeparator();
  // Unlike in the directory menu, IsRemovable is not asked here: an artist group can be taken off
  // the list even when it is empty.
  AddEntry(menu, kCmdRemove, "从列表删除", true);
  AddEntry(menu, kCmdDelete, "从本地删除", content);
  menu.AddSeparator();
  AddEntry(menu, kCmdRecognize, "识别歌曲信息", content);
}

// A missing module and a module without a current list both come out as null, so callers need a
// single test.
CSongListBase* CurList(ILocalMusicData* local) {
  CSongListBase* list = nullptr;
  return local && local->GetCurList(list) ? list : nullptr;
}

CSongListBase* RootList(ILocalMusicData* local) {
  CSongListBase* list = nullptr;
  return local && local->GetRootList(list) ? list : nullptr;
}

// A missing module counts as idle, so a caller that goes on to use the module has to test for null
// itself.
bool IsBusy(ILocalMusicData* local) { return local && local->GetWorkState() != kLocalIdle; }

}  // namespace

CLocalArrangeList::CLocalArrangeList() {
  m_pList = routes.On(host::FindMain<CListUI>(kListName), "menu",
                      [this](TNotifyUI& msg) { ShowContextMenu(msg.ptMouse); });
  // StartRename only opens the editor; the new name is taken here, when the editor loses the
  // focus.
  routes.On(m_pList, "itemeditorkillfocus", [this](TNotifyUI&) { CommitRename(); });
  if (m_pList) {
    m_pList->SetListRenderCallback(this);
    m_pList->SetListEventCallback(this);
    m_pList->SetHotItemBkColor(CColorMgr::GetInstance().GetColor("NetSong.ListHover"));
    // DrawItem and StartRename read just the first selected index, which relies on single
    // selection.
    m_pList->SetMultiSelect(false);
    if (ShouldShowLocalEmptyWnd()) m_pList->SetVisible(false);
    m_pPaintManager = m_pList->GetManager();
  }
  // The arrangement is set before the first fill, so the rows are counted from the groups it
  // yields, and before registration, so no notification reaches this object while it is being set
  // up.
  if (ILocalMusicData* local = host::LocalMusic()) local->SetArrangeType(0, 0);
  FillList();
  // Each interface is a separate base with its own address, so the casts here and in the
  // destructor must match for the pointer to be found again.
  host::Register(names::kObsDownload, static_cast<IDownloadDataObserver*>(this));
  host::Register(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
}

CLocalArrangeList::~CLocalArrangeList() {
  host::Unregister(names::kObsDownload, static_cast<IDownloadDataObserver*>(this));
  host::Unregister(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
  // Registration did not depend on the list, so unregistering is done before this return. Clearing
  // the callbacks then leaves the control with no pointer to this object.
  if (!m_pList) return;
  m_pList->SetListRenderCallback(nullptr);
  m_pList->SetListEventCallback(nullptr);
}

// Sets only the number of rows and the selection; the text comes from DrawItem. With five groups
// and the third one current, it makes five rows and selects row 2. Without a root the list is
// emptied.
void CLocalArrangeList::FillList() {
  if (!m_pList) return;
  ILocalMusicData* local = host::LocalMusic();
  CSongListBase* root = RootList(local);
  if (!root) {
    m_pList->ResetRows(0);
    return;
  }
  const std::vector<CSongListBase*>& groups = root->GetChildrenVector();
  m_pList->ResetRows(static_cast<int>(groups.size()));
  CSongListBase* cur = CurList(local);
  // If the current list is null or is the root itself, it matches no child and no row is selected
  // here.
  for (size_t i = 0; cur && i < groups.size(); ++i) {
    if (groups[i] == cur) {
      m_pList->SelectItem(static_cast<int>(i), false);
      break;
    }
  }
}

// Reads the children afresh on each call, so a row index that has outlived a change of the library
// gives null instead of reading past the end. With four groups, rows 0 to 3 give a group, while -1
// and 4 give null.
CSongListBase* CLocalArrangeList::GroupAt(int row) const {
  CSongListBase* root = RootList(host::LocalMusic());
  if (!root || row < 0) return nullptr;
  const std::vector<CSongListBase*>& groups = root->GetChildrenVector();
  return row < static_cast<int>(groups.size()) ? groups[row] : nullptr;
}

// Undoes the hiding the constructor does when the empty-library window is to be shown.
void CLocalArrangeList::ShowIfHidden() {
  if (m_pList && !m_pList->IsOwnVisible()) m_pList->SetVisible(true);
}

void CLocalArrangeList::ClearSelection() {
  if (m_pList) m_pList->UnSelectAllItems();
}

void CLocalArrangeList::DrawItem(ICanvas& canvas, const RECT& row, CListElementUI* item) {
  if (!m_pList || !item) return;
  const int index = item->GetIndex();
  const CSongListBase* group = GroupAt(index);
  if (!group) return;
  const std::vector<int>& selection = m_pList->GetSelectedIndices();
  // Two states are used on purpose of the calls below: the text colour follows the list's first
  // selected index, the icons follow the element's own flag.
  const bool selected = !selection.empty() && selection.front() == index;
  const bool element_selected = item->IsSelected();

  const RECT icon{row.left + 1, row.top + 6, row.left + 14, row.top + 18};
  if (group->GetListKind() == kListKindDirectory) {
    canvas.DrawImage(GroupIconImage(GroupIcon::kFolder, element_selected), icon);
    // The fixed-folder image is painted over the plain folder in the same rectangle, so the order
    // of the two draws matters.
    if (!group->IsRemovable()) {
      canvas.DrawImage(GroupIconImage(GroupIcon::kFixedFolder, element_selected), icon);
    }
  } else if (group->GetListKind() == kListKindArtist) {
    canvas.DrawImage(GroupIconImage(GroupIcon::kArtist, element_selected), icon);
  }

  const TListInfoUI* info = m_pList->GetListInfo();
  const DWORD color = selected ? info->dwSelectedTextColor : info->dwTextColor;
  // One buffer serves every row, so a frame reuses its storage.
  m_strRowText.assign(group->GetShowName()).append("(");
  // Counts the songs held directly by the group, not those of its subfolders: a group "Rock" with
  // 12 of its own reads "Rock(12)".
  m_strRowText.append(std::to_string(group->GetSongInfoVector().size())).append(")");
  canvas.DrawText(m_strRowText, RECT{row.left + 20, row.top, row.right, row.bottom}, RowTextFont(),
                  color, kRowTextFormat);
}

void CLocalArrangeList::OnItemEventBefore(CListElementUI* item, const TEventUI& event) {
  // The list opens its menu while it handles a right press, so the pressed
  // group becomes current before that: the menu is for the group under the
  // pointer.
  if (!item) return;
  // Only presses and double clicks change the current list; moving the pointer or typing leaves it
  // alone, and so does a row with no group behind it.
  if (event.Type != UIEVENT_BUTTONDOWN && event.Type != UIEVENT_RBUTTONDOWN &&
      event.Type != UIEVENT_DBLCLICK) {
    return;
  }
  CSongListBase* group = GroupAt(item->GetIndex());
  ILocalMusicData* local = host::LocalMusic();
  if (group && local) local->SetCurList(group);
}

void CLocalArrangeList::OnItemEvent(CListElementUI* item, const TEventUI& event) {
  if (!item || !m_pList) return;
  switch (event.Type) {
    case UIEVENT_KEYDOWN:
      // The key acts on the module's current list, not on the item passed in, and is ignored while
      // the module is working. It takes the list-only path, which asks no question.
      if (event.chKey == VK_DELETE && !IsBusy(host::LocalMusic())) {
        RemoveCurGroup(RemoveMode::kFromList);
      }
      break;
    case UIEVENT_MOUSEMOVE:
      // Repaints only when the pointer enters another row, not for each move within one.
      if (item->GetIndex() != m_nHotRow) {
        m_nHotRow = item->GetIndex();
        m_pList->Invalidate();
      }
      break;
    case UIEVENT_MOUSELEAVE:
      // With -1 for no row, coming back to the same row counts as a change and repaints it.
      m_nHotRow = -1;
      m_pList->Invalidate();
      break;
    default:
      break;
  }
}

std::string CLocalArrangeList::GetItemToolTip(CListElementUI* item, POINT point) {
  if (!item) return {};
  const CSongListBase* group = GroupAt(item->GetIndex());
  if (!group || !group->GetParent()) return {};
  // Narrowed to fit the %u below, since size_t can be wider.
  const unsigned direct = static_cast<unsigned>(group->GetSongInfoVector().size());
  switch (group->GetListKind()) {
    case kListKindDirectory: {
      std::string tip = "目录:" + group->GetFolderPath() + StringFormat("\n歌曲数:%u", direct);
      // The second count appears only when there are subfolders, as it would otherwise repeat the
      // first. With 3 songs in the folder and 5 in a subfolder, the tip shows 3 and then 8.
      if (!group->GetChildrenVector().empty()) {
        tip += StringFormat("\n歌曲数(含子目录):%d", group->GetTotalSongCount());
      }
      return tip;
    }
    case kListKindArtist:
      return "歌手:" + group->GetShowName() +
             StringFormat("\n歌曲数:%d", group->GetTotalSongCount());
    default:
      return {};
  }
}

void CLocalArrangeList::RemoveCurGroup(RemoveMode mode) {
  ILocalMusicData* local = host::LocalMusic();
  CSongListBase* group = CurList(local);
  if (!group) return;
  // The root is never removed; checking first spares the user a question
  // whose answer could change nothing.
  if (group == RootList(local)) return;
  // Only deletion from disk asks first. The second button, Cancel, is the default, so pressing
  // Enter at once deletes nothing, and any answer but OK leaves the group as it is. A group of
  // another kind is not deleted at all.
  if (mode == RemoveMode::kFromDisk) {
    std::string kind;
    if (group->GetListKind() == kListKindDirectory) {
      kind = "目录";
    } else if (group->GetListKind() == kListKindArtist) {
      kind = "歌手";
    } else {
      return;
    }
    const std::string question = "确定要从计算机永久删除" + kind + "?";
    if (MessageBoxA(nullptr, question, names::kMessageBoxTitle,
                    MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) != IDOK) {
      return;
    }
  }
  // The module is known to exist here, because CurList gives null without one. The rows are not
  // touched; they follow through the observer calls.
  local->RemoveGroup(group, mode == RemoveMode::kFromDisk);
}

void CLocalArrangeList::ShowContextMenu(POINT point) {
  // Written before the checks below, so the local page becomes the active layer even when no menu
  // opens.
  host::SetConfigString(names::kSectionUiLocal, names::kKeyActiveLayer,
                        names::kValueLocalContent);
  ILocalMusicData* local = host::LocalMusic();
  if (!local || IsBusy(local)) return;
  CSongListBase* group = CurList(local);
  if (!group) return;
  CMenuUI menu;
  if (group->GetListKind() == kListKindDirectory) {
    BuildDirectoryMenu(menu, *group);
  } else if (group->GetListKind() == kListKindArtist) {
    BuildArtistMenu(menu, *group);
  } else {
    return;
  }
  HWND window = m_pPaintManager ? m_pPaintManager->GetPaintWindow() : host::MainWnd();
  const int id = menu.TrackPopupMenu(window, list_helpers::ToScreen(window, point));
  // A menu closed without a choice gives no positive id.
  if (id <= 0) return;
  // The menu ran a nested loop; the current list may have changed.
  if (CSongListBase* current = CurList(host::LocalMusic())) RunCommand(id, current);
}

// Opening, rescanning and recognizing use the group passed in, while removing, deleting and
// renaming read the current list again. The group must not be null.
void CLocalArrangeList::RunCommand(int id, CSongListBase* group) {
  ILocalMusicData* local = host::LocalMusic();
  if (!local) return;
  switch (id) {
    case kCmdOpenFolder:
      local->OpenFolder(group->GetFolderPath());
      return;
    case kCmdPlay:
      local->PlaySongs(1, {});
      return;
    case kCmdRescan:
      // StartScan takes no argument, so the kind of scan has to be in the configuration before it
      // is called: 2 for a directory group, 3 for an artist group.
      host::SetConfigInt(names::kSectionLocalLib, names::kKeyScanType,
                         group->GetListKind() == kListKindDirectory ? kScanTypeCurrentFolder
                                                                    : kScanTypeAllAgain);
      local->StartScan();
      return;
    case kCmdRemove:
      RemoveCurGroup(RemoveMode::kFromList);
      return;
    case kCmdDelete:
      RemoveCurGroup(RemoveMode::kFromDisk);
      return;
    case kCmdRecognize:
      local->RecognizeList(group);
      return;
    case kCmdRename:
      StartRename();
      return;
    case kCmdNewPlayList:
      // The group is read again once the list is named: naming runs a modal
      // loop in which the library may change.
      AddSongsToNewPlayList([] {
        // If no current list is left by then, the new playlist gets an empty set of songs.
        CSongListBase* current = CurList(host::LocalMusic());
        return current ? current->GetSongInfoVector() : std::vector<CSongInfoBase*>();
      });
      return;
    default:
      // Ids from the playlist submenu end up here; 45002, for instance, stands for index 2 of the
      // user's lists.
      AddSongsByMenuId(id, kCmdDefaultListBase, kCmdUserListBase, group->GetSongInfoVector());
      return;
  }
}

// The row comes from the list's selection and the text from the module's current list, so nothing
// opens unless both are there.
void CLocalArrangeList::StartRename() {
  if (!m_pList) return;
  const std::vector<int>& selection = m_pList->GetSelectedIndices();
  if (selection.empty()) return;
  CSongListBase* group = CurList(host::LocalMusic());
  if (!group) return;
  CListItemEditorUI* editor = m_pList->GetItemEditor();
  editor->SetText(group->GetShowName());
  editor->Open(selection.front(), 0);
}

void CLocalArrangeList::CommitRename() {
  if (!m_pList) return;
  ILocalMusicData* local = host::LocalMusic();
  CSongListBase* group = CurList(local);
  if (!group) return;
  const std::string& text = m_pList->GetItemEditor()->GetText();
  // An empty or unchanged name is dropped, so leaving the editor without typing renames nothing.
  if (text.empty() || text == group->GetShowName()) return;
  local->RenameGroup(group, text);
}

void CLocalArrangeList::OnShowList(const std::string& name) { ClearSelection(); }

void CLocalArrangeList::OnLocalListCreated(CSongListBase* list) { FillList(); }

void CLocalArrangeList::OnShowLocalList(CSongListBase* list) {
  host::SetConfigString(names::kSectionUiLocal, names::kKeyActiveLayer,
                        names::kValueLocalContent);
  CSongListBase* root = RootList(host::LocalMusic());
  // The root has no row of its own, so showing it leaves nothing to highlight.
  if (root && root == list) ClearSelection();
}

// Dropping the last row is enough whichever group went, since rows are only positions. Of four
// groups, removing the second leaves rows 0 to 2, which GroupAt maps to the three that remain.
void CLocalArrangeList::OnLocalListRemoved(CSongListBase* list) {
  if (m_pList) m_pList->RemoveLast();
}

void CLocalArrangeList::OnLocalListChanged(const std::string& text) { FillList(); }

void CLocalArrangeList::OnLocalListReload() { FillList(); }

void CLocalArrangeList::OnLocalViewChanged(int code) {
  if (code == 2) FillList();
}

void CLocalArrangeList::OnScanStart() { ShowIfHidden(); }

// Refills from the root's children, so the count passed in is not needed.
void CLocalArrangeList::OnScanAdded(int count) { FillList(); }

void CLocalArrangeList::OnRecognizeFinish(int reason, int count) {
  CSongListBase* root = RootList(host::LocalMusic());
  // With a directory root the rows are left as they are; otherwise they are counted again.
  if (root && root->GetListKind() != kListKindDirectory) FillList();
}

// The list is shown even if loading brought no groups, in which case it has no rows.
void CLocalArrangeList::OnLocalMusicLoaded() {
  ShowIfHidden();
  FillList();
}
