#include "tasks/DownloadingList.h"

#include <algorithm>

#include "common/DownloadActions.h"
#include "channel/HostAccess.h"
#include "common/ListColumns.h"
#include "common/ListHelpers.h"
#include "channel/ModuleEntryScope.h"
#include "tasks/TaskListPage.h"
#include "datadef/LocalResource.h"
#include "datadef/SongInfoBase.h"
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
#include "ui/TabLayout.h"

namespace {

constexpr const char* kListName = names::kListDownloading;
constexpr const char* kListControl = "DownloadingList";
constexpr const char* kNavOption = "btn_Downloading";
constexpr const char* kNavText = "下载中";
constexpr const char* kAccelerated = "已加速";
constexpr const char* kAccelerate = "加速";
constexpr task_list::Pages kPages = {names::kPageDownloading, names::kPageDownloadingEmpty,
                                     names::kContainerDownloadEmpty};

constexpr DWORD kTextColor = 0xFF6A6A6A;
constexpr DWORD kFailedColor = 0xFF0066FF;
constexpr const char* kLinkFont = "Default.Underline";
constexpr int kBarInset = 15;
constexpr int kButtonColumn = 4;
constexpr int kDailyLimitError = 4;

// Menu commands.
constexpr int kCmdStart = 40000;
constexpr int kCmdPause = 40001;
constexpr int kCmdDelete = 40002;
constexpr int kCmdStartAll = 40003;
constexpr int kCmdPauseAll = 40004;
constexpr int kCmdDeleteAll = 40005;
constexpr int kCmdSettings = 40007;

constexpr ListColumn kColumns[] = {
    {"文件名称", 195}, {"进度", 60}, {"大小", 70}, {"速度", 95}, {"操作", 70}};

int SortKeyOf(const std::string& header_text) {
  if (header_text == "文件名称") return 0;
  if (header_text == "进度") return 1000;
  if (header_text == "速度") return 1001;
  if (header_text == "大小") return 1003;
  return -1;
}

bool IsStoppedState(int state) {
  return state == kDownStatePaused || state == kDownStateFailed;
}

bool IsActiveState(int state) {
  return state == kDownStateDownloading || state == kDownStateWaiting;
}

std::string StateText(CSongInfoBase* task) {
  switch (task->GetDownState()) {
    case kDownStateDownloading:
      return utility::FileSizeToString(task->GetDownSpeed()) + "/s";
    case kDownStateWaiting:
      return "等待中...";
    case kDownStateFailed:
      return "下载失败";
    case kDownStatePaused:
      return "已暂停";
    default:
      return {};
  }
}

const std::string& BarFillImage() {
  static const std::string image = "process_uidownload_progress.png";
  return image;
}

// The start/pause and delete buttons of a row, plain and lit.
const std::string& ButtonImage(bool start, int button, bool lit) {
  static const std::string images[3][2] = {
      {"icon_uidownload_start_1.png", "icon_uidownload_start_2.png"},
      {"icon_uidownload_pause_1.png", "icon_uidownload_pause_2.png"},
      {"icon_uidownload_delete_1.png", "icon_uidownload_delete_2.png"}};
  const int kind = button == CDownloadingList::kDeleteButton ? 2 : start ? 0 : 1;
  return images[kind][lit ? 1 : 0];
}

std::string AccelerateLabelFor(bool on) { return on ? kAccelerated : kAccelerate; }

CTabLayoutUI* RightTabs() {
  return host::FindMain<CTabLayoutUI>(names::kRightTabs);
}

IVipData* Vip() { return GetDataAs<IVipData>(names::kModVip); }

}  // namespace

CDownloadingList::CDownloadingList() : CBaseDownloadList(kListName) {
  FindToolbar();
  SetUpList();
  IVipData* vip = Vip();
  accelerateLabel = AccelerateLabelFor(vip && vip->IsVipUser() && vip->IsVipAccelerateOn());
  RebuildListItems();
  // A module that already holds tasks is counted from the start.
  UpdateNavText();
  host::Register(names::kObsVip, static_cast<IVIPDataObserver*>(this));
  host::Register(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
  host::Register(names::kObsNetCheck, static_cast<ICheckNetConnectObserver*>(this));
}

CDownloadingList::~CDownloadingList() {
  host::Unregister(names::kObsVip, static_cast<IVIPDataObserver*>(this));
  host::Unregister(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
  host::Unregister(names::kObsNetCheck, static_cast<ICheckNetConnectObserver*>(this));
  // The list outlives the page: it must not call back into it.
  task_list::Detach(listUI, this, this);
}

void CDownloadingList::FindToolbar() {
  // The toolbar's buttons do what the menu's commands of the same names do.
  auto command = [this](int id) { return [this, id](TNotifyUI&) { RunMenuCommand(id); }; };
  routes.On(host::FindMain<CButtonUI>("downloadstartall"), "click", command(kCmdStartAll));
  routes.On(host::FindMain<CButtonUI>("downloadpauseall"), "click", command(kCmdPauseAll));
  routes.On(host::FindMain<CButtonUI>("downloaddeleteall"), "click", command(kCmdDeleteAll));
  routes.On(host::FindMain<CButtonUI>("downloadsetting"), "click", command(kCmdSettings));
  routes.On(host::FindMain<CButtonUI>("downloadshutdown"), "click", [](TNotifyUI&) {
    download_events::ShutDownNotify.Post(0, kShutDownOpenSettings);
  });
  navOption = task_list::RouteNavOption(routes, kNavOption, kListName);
}

void CDownloadingList::SetUpList() {
  listUI = routes.On(host::FindMain<CListUI>(kListControl), "menu",
                     [this](TNotifyUI& msg) { ShowContextMenu(msg); });
  if (!listUI) return;
  routes.On(listUI, "itemcheck", [this](TNotifyUI& msg) {
    if (CSongInfoBase* task = GetSongAt(static_cast<int>(msg.lParam))) {
      task->SetChecked(msg.wParam != 0);
    }
  });
  routes.On(listUI, "itemselect", [this](TNotifyUI&) {
    if (IDownloadData* download = host::Download())
      download->HandleListSelection(kListName, SelectedRows());
  });
  paintManager = listUI->GetManager();
  listUI->SetShowCheckBox(false);
  header = task_list::SetUp(*listUI, this, this, kColumns);
  task_list::RouteSorting(routes, header, kListName, SortKeyOf);
}

// Rows and tasks.

std::vector<int> CDownloadingList::AllRows() { return list_helpers::AllRows(GetListSongCount()); }

std::vector<int> CDownloadingList::SelectedRows() { return list_helpers::SelectedRows(listUI); }

CSongInfoBase* CDownloadingList::TaskAt(int row) {
  IDownloadData* download = host::Download();
  CSongInfoBase* task = nullptr;
  if (!download || !download->FindTask(kListName, row, task)) return nullptr;
  return task;
}

void CDownloadingList::RepaintRow(int row) {
  if (listUI) listUI->InvalidateItem(row);
}

void CDownloadingList::RepaintRows(const Rows& rows) {
  for (int row : rows) RepaintRow(row);
}

void CDownloadingList::Repaint() {
  if (listUI) listUI->Invalidate();
}

void CDownloadingList::UpdateNavText() {
  task_list::ShowCount(navOption, kNavText, GetListSongCount());
}

// Drawing.

void CDownloadingList::DrawItem(ICanvas& canvas, const RECT& row, CListElementUI* item) {
  if (!item) return;
  const int index = item->GetIndex();
  CSongInfoBase* task = GetSongAt(index);
  if (!task || !task->GetLocalRes()) return;
  const RECT bar_back{row.left, row.top, row.right, row.bottom - 1};
  if (item->IsSelected()) canvas.DrawImage(RowBackImage(), bar_back);

  const int left0 = GetColumnLeft(0);
  const int right0 = left0 + GetColumnWidth(0) - 15;
  const std::string number = RowNumberText(index);
  canvas.DrawText(number, RECT{left0 + 10, row.top, right0, row.bottom}, RowNumberFont(),
                  kRowNumberColor, kRowTextFormat);
  const int name_left = left0 + 10 + canvas.MeasureText(number, RowNumberFont()).cx;
  // One buffer for every row's name, so a frame reuses its storage.
  rowText.assign(task->GetSongName()).append(" - ").append(task->GetArtist());
  rowText.append(task->GetSuffixText());
  canvas.DrawText(rowText, RECT{name_left, row.top, right0, row.bottom}, RowTextFont(),
                  kTextColor, kRowTextFormat);

  const int progress = task->GetDownProgress();
  const int left1 = GetColumnLeft(1);
  canvas.DrawText(std::to_string(progress) + '%',
                  RECT{left1 + 10, row.top, left1 + GetColumnWidth(1), row.bottom}, RowTextFont(),
                  kTextColor, kRowTextFormat);

  canvas.DrawImage(RowBackImage(), bar_back);
  const RECT bar{row.left + kBarInset, row.top, row.right - kBarInset, row.bottom - 2};
  canvas.DrawImage(RowBackImage(), bar);
  if (progress > 0) {
    // A module that reports more than 100 % must not draw past the bar.
    const int percent = std::min(progress, 100);
    canvas.DrawImage(BarFillImage(),
                     RECT{bar.left, bar.top, bar.left + RectWidth(bar) * percent / 100,
                          bar.bottom});
  }

  const int left2 = GetColumnLeft(2);
  canvas.DrawText(utility::FileSizeToString(GetSongFileSize(task)),
                  RECT{left2 + 10, row.top + 5, left2 + GetColumnWidth(2), row.bottom},
                  RowTextFont(), kTextColor, kRowTextFormat);

  const int state = task->GetDownState();
  const std::string state_text = StateText(task);
  if (!state_text.empty()) {
    const int left3 = GetColumnLeft(3) + (state == kDownStateDownloading ? 20 : 30);
    canvas.DrawText(state_text, RECT{left3, row.top, left3 + GetColumnWidth(3) - 20, row.bottom},
                    RowTextFont(), state == kDownStateFailed ? kFailedColor : kTextColor,
                    kRowTextFormat);
  }

  if (index == hotRow) DrawLink(canvas, row);
  DrawButtons(canvas, row, index, state);
}

void CDownloadingList::DrawLink(ICanvas& canvas, const RECT& row) {
  // Under the speed, so that the two never overlap.
  const int left = GetColumnLeft(3) + 20;
  const SIZE size = canvas.MeasureText(accelerateLabel, kLinkFont);
  linkRect = RECT{left, row.top + 28, left + size.cx, row.bottom - 3};
  canvas.DrawText(accelerateLabel, linkRect, kLinkFont, kTextColor, kRowTextFormat);
}

void CDownloadingList::DrawButtons(ICanvas& canvas, const RECT& row, int index, int state) {
  if (!listUI || listUI->GetListInfo()->nColumns <= kButtonColumn) return;
  auto lit = [&](int button) {
    return (index == hotRow && hotButton == button) ||
           (index == pressedRow && pressedButton == button);
  };
  const bool start = IsStoppedState(state);
  canvas.DrawImage(ButtonImage(start, kStartPauseButton, lit(kStartPauseButton)),
                   ButtonRect(kStartPauseButton, row.top));
  canvas.DrawImage(ButtonImage(start, kDeleteButton, lit(kDeleteButton)),
                   ButtonRect(kDeleteButton, row.top));
}

RECT CDownloadingList::ButtonRect(int button, int row_top) {
  const int left = GetColumnLeft(kButtonColumn);
  if (button == kStartPauseButton) return RECT{left + 30, row_top + 25, left + 41, row_top + 39};
  return RECT{left + 50, row_top + 27, left + 61, row_top + 38};
}

int CDownloadingList::HitTestButton(int index, POINT point) {
  if (!listUI || listUI->GetListInfo()->nColumns <= kButtonColumn) return kNoButton;
  const int top = listUI->GetItemRect(index).top;
  if (PtInRect(ButtonRect(kStartPauseButton, top), point)) return kStartPauseButton;
  if (PtInRect(ButtonRect(kDeleteButton, top), point)) return kDeleteButton;
  return kNoButton;
}

// Row events.

void CDownloadingList::OnItemEvent(CListElementUI* item, const TEventUI& event) {
  ModuleEntryScope entry;
  if (!item) return;
  const int index = item->GetIndex();
  switch (event.Type) {
    case UIEVENT_KEYDOWN:
      if (event.chKey != VK_DELETE) return;
      DeleteTasks(kListName, SelectedRows(), true, false);
      RefreshPanel();
      return;
    case UIEVENT_MOUSEMOVE: {
      if (index != hotRow) linkRect = RECT{};
      hotRow = index;
      const int button = HitTestButton(index, event.ptMouse);
      if (button != hotButton) {
        hotButton = button;
        RepaintRow(index);
      }
      ::SetCursorShape(PtInRect(linkRect, event.ptMouse) ? CursorShape::kHand
                                                         : CursorShape::kArrow);
      return;
    }
    case UIEVENT_MOUSELEAVE:
      if (index != hotRow) return;
      hotRow = -1;
      hotButton = kNoButton;
      linkRect = RECT{};
      RepaintRow(index);
      return;
    case UIEVENT_BUTTONUP: {
      pressedRow = index;
      pressedButton = HitTestButton(index, event.ptMouse);
      const bool on_link = PtInRect(linkRect, event.ptMouse);
      if (pressedButton != kNoButton) {
        DoRowButton(index, pressedButton);
      } else if (on_link) {
        DoAccelerate(index);
      }
      pressedRow = -1;
      pressedButton = kNoButton;
      RepaintRow(index);
      return;
    }
    case UIEVENT_DBLCLICK: {
      if (HitTestButton(index, event.ptMouse) != kNoButton) return;
      CSongInfoBase* task = TaskAt(index);
      IDownloadData* download = host::Download();
      if (!task || !download) return;
      if (IsActiveState(task->GetDownState())) {
        download->PauseTasks({index});
      } else {
        download->StartTasks({index}, kListName);
      }
      return;
    }
    default:
      return;
  }
}

void CDownloadingList::DoRowButton(int row, int button) {
  CSongInfoBase* task = TaskAt(row);
  IDownloadData* download = host::Download();
  if (!task || !download) return;
  if (button == kStartPauseButton) {
    if (IsStoppedState(task->GetDownState())) {
      download->StartTasks({row}, kListName);
    } else {
      download->PauseTasks({row});
    }
    return;
  }
  download->RemoveTasks(kListName, {row});
  RefreshPanel();
}

void CDownloadingList::DoAccelerate(int row) {
  CSongInfoBase* task = TaskAt(row);
  if (!task || task->GetDownState() != kDownStateDownloading) return;
  IVipData* vip = Vip();
  if (!vip || !vip->IsVipUser()) {
    vip_events::VipNotice8.Post(0, kVipNoticeAccelerateGuide, 0);
    return;
  }
  if (!vip->SwitchAccelerateOn()) return;
  accelerateLabel = kAccelerated;
  Repaint();
}

std::string CDownloadingList::GetItemToolTip(CListElementUI* item, POINT point) {
  if (!item) return {};
  const int index = item->GetIndex();
  CSongInfoBase* task = GetSongAt(index);
  if (!task) return {};
  switch (HitTestButton(index, point)) {
    case kStartPauseButton:
      return IsActiveState(task->GetDownState()) ? "暂停下载" : "开始下载";
    case kDeleteButton:
      return "删除任务";
    default:
      return "歌名:  " + task->GetSongName() + "\n歌手:  " + task->GetArtist() + "\n专辑:  " +
             task->GetAlbum() + "\n大小:  " + utility::FileSizeToString(GetSongFileSize(task));
  }
}

// Notifications and the menu.

void CDownloadingList::ShowContextMenu(const TNotifyUI& msg) {
  CMenuUI menu;
  menu.AddItem(kCmdStart, "启动任务");
  menu.AddItem(kCmdPause, "暂停任务");
  menu.AddItem(kCmdDelete, "删除任务");
  menu.AddSeparator();
  menu.AddItem(kCmdStartAll, "全部启动");
  menu.AddItem(kCmdPauseAll, "全部暂停");
  menu.AddItem(kCmdDeleteAll, "全部删除");
  menu.AddSeparator();
  menu.AddItem(kCmdSettings, "下载设置");

  const std::vector<int> selected = SelectedRows();
  std::vector<int> states;
  for (int row : selected) {
    CSongInfoBase* task = TaskAt(row);
    states.push_back(task ? task->GetDownState() : 0);
  }
  auto all_in = [&](int state) {
    return !states.empty() &&
           std::all_of(states.begin(), states.end(), [&](int s) { return s == state; });
  };
  auto disable = [&](int id) {
    if (JxMenuItem* item = menu.FindItem(id)) item->SetEnabled(false);
  };
  if (all_in(kDownStateDownloading) || all_in(kDownStateWaiting)) {
    disable(kCmdStart);
  } else if (all_in(kDownStatePaused)) {
    disable(kCmdPause);
  }
  if (selected.empty()) {
    disable(kCmdStart);
    disable(kCmdPause);
    disable(kCmdDelete);
  }
  if (GetListSongCount() <= 0) {
    disable(kCmdStartAll);
    disable(kCmdPauseAll);
    disable(kCmdDeleteAll);
  }

  RunMenuCommand(
      menu.TrackPopupMenu(host::MainWnd(), list_helpers::ToScreen(host::MainWnd(), msg.ptMouse)));
}

void CDownloadingList::RunMenuCommand(int command) {
  IDownloadData* download = host::Download();
  switch (command) {
    case kCmdStart:
      if (download) download->StartTasks(SelectedRows(), kListName);
      break;
    case kCmdPause:
      if (download) download->PauseTasks(SelectedRows());
      break;
    case kCmdDelete:
      DeleteTasks(kListName, SelectedRows(), true, false);
      break;
    case kCmdStartAll:
      if (download) download->StartTasks(AllRows(), kListName);
      break;
    case kCmdPauseAll:
      if (download) download->PauseTasks(AllRows());
      break;
    case kCmdDeleteAll:
      DeleteTasks(kListName, AllRows(), true, true);
      break;
    case kCmdSettings:
      ShowDownloadSettings();
      return;
    default:
      return;
  }
  RefreshPanel();
}

// Switching between the list and the empty-state page.

void CDownloadingList::RefreshPanel() {
  task_list::SwitchPage(RightTabs(), kPages, GetListSongCount() <= 0);
}

// Observers.

void CDownloadingList::OnTaskListChanged(const std::string& page_to_leave) {
  UpdateNavText();
  RebuildListItems();
  CTabLayoutUI* tabs = RightTabs();
  if (!tabs) return;
  const std::string current = tabs->GetCurSelName();
  if (page_to_leave.empty() ? (current == names::kPageDownloadingEmpty ||
                               current == names::kPageDownloading)
                            : current == page_to_leave) {
    RefreshPanel();
  }
}

void CDownloadingList::OnShowList(const std::string& name) {
  if (name != kListName) {
    if (navOption) navOption->Selected(false);
    return;
  }
  if (navOption) navOption->Selected(true);
  if (listUI) listUI->UnSelectAllItems();
  RefreshPanel();
}

void CDownloadingList::OnListItemChanged(const std::string& list, int a, int b) {
  if (list == kListName) Repaint();
}

void CDownloadingList::OnTaskInserted(const std::string& list, int a, int b,
                                      const std::string& text) {
  if (list == kListName) OnTaskListChanged(names::kPageDownloadingEmpty);
}

void CDownloadingList::OnTasksDeleted(const std::string& list, const Rows& rows) {
  if (list == kListName) OnTaskListChanged(names::kPageDownloading);
}

void CDownloadingList::OnTasksMoved(const std::string& from, const Rows& rows,
                                    const std::string& to, int value) {
  if (from == kListName || to == kListName) OnTaskListChanged("");
}

void CDownloadingList::OnTasksSelect(const std::string& list, const Rows& rows) {
  if (list == kListName) task_list::SelectRows(listUI, rows);
}

void CDownloadingList::OnTaskStateChanged(const std::string& list, int row) { RepaintRow(row); }

void CDownloadingList::OnTaskProgress(const std::string& list, int row, int a, int b, int c) {
  RepaintRow(row);
}

void CDownloadingList::OnTasksStateChanged(const std::string& list, const Rows& rows) {
  RepaintRows(rows);
}

void CDownloadingList::OnTasksUpdated(const std::string& list, const Rows& rows) {
  RepaintRows(rows);
}

void CDownloadingList::OnTaskError(const std::string& list, int row, int code) {
  ModuleEntryScope entry;
  RepaintRow(row);
  if (code != kDailyLimitError) return;
  CJxMessageBox box(300, 145);
  box.ShowMessageBox(host::MainWnd(), "您今天下载的歌曲超过了2000首，请明天再下载。",
                     names::kMessageBoxTitle, kJxBoxOk);
}

void CDownloadingList::OnShowLocalList(CSongListBase* list) {
  if (navOption) navOption->Selected(false);
}

void CDownloadingList::OnVipInfoChanged() {
  IVipData* vip = Vip();
  accelerateLabel = AccelerateLabelFor(vip && vip->IsVipAccelerateOn());
  Repaint();
}

void CDownloadingList::OnVipAccelerateChanged(bool on) {
  accelerateLabel = AccelerateLabelFor(on);
  Repaint();
}

void CDownloadingList::OnNetCheckResult(bool connected) {
  IDownloadData* download = host::Download();
  if (connected && restartMark) {
    if (!download) return;
    const std::vector<int> rows = AllRows();
    download->PauseTasks(rows);
    download->StartTasks(rows, kListName);
    return;
  }
  restartMark = download && download->IsDownloadIdle() == 0;
}
