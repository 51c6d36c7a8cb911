/*
 * Connects the host's download, local-music and main-frame events to the channel's pages and
 * dialogs. The constructor registers the observers, Activate builds the pages on first show and
 * starts a layout timer, and TearDown undoes this when the frame closes or the channel is
 * destroyed. Download requests pass through OnDownloadRequest or OnDownloadListSongs to
 * OpenDownloadDialog, which picks one dialog and runs it through RunModal. Since such a run pumps
 * messages, the host may close the frame or end the module while channel code is still on the
 * stack. ModuleEntryScope, running_dialogs_ and retired_dialogs_ therefore delay deletions until
 * the runs have returned.
 */
#include "channel/DownloadChannel.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "dialogs/AlreadDownDialog.h"
#include "common/DownloadActions.h"
#include "tasks/DownloadArea.h"
#include "tasks/DownloadEmptyWnd.h"
#include "tasks/DownloadedEmptyWnd.h"
#include "tasks/DownloadingIcon.h"
#include "tasks/DownloadingList.h"
#include "dialogs/DownMultiSongDialog.h"
#include "dialogs/DownSettingDialog.h"
#include "dialogs/DownSingleSongDialog.h"
#include "dialogs/DownloadDialogFactory.h"
#include "notices/ExitTipDialog.h"
#include "notices/FinishTipDialog.h"
#include "channel/HostAccess.h"
#include "JxLib/Diagnostics.h"
#include "local/LocalArrangeList.h"
#include "local/LocalEmptyWnd.h"
#include "local/LocalMusicList.h"
#include "local/LocalMusicOpWnd.h"
#include "local/LocalMusicTitleWnd.h"
#include "channel/ModuleState.h"
#include "channel/ModuleEntryScope.h"
#include "tasks/RecentDownedList.h"
#include "notices/RecoTipDialog.h"
#include "notices/ShutDownSettingDialog.h"
#include "notices/ShutDownTipDialog.h"
#include "datadef/SongInfoBase.h"
#include "datadef/SongListBase.h"
#include "host/Log.h"
#include "os/Time.h"
#include "os/Window.h"
#include "ui/TabLayout.h"

namespace {

// The one channel of the process, made and freed by the module's entries.
CDownloadChannel* g_channel = nullptr;

// Looks the control up on each call, so callers must handle null when the main frame or the tab
// control is missing.
CTabLayoutUI* RightTabs() {
  return host::FindMain<CTabLayoutUI>(names::kRightTabs);
}

// Takes the pointer by reference and clears it, so DeletePages may run again, for instance from
// the destructor after the main frame has closed.
template <typename Page>
void DeletePage(Page*& page) {
  delete page;
  page = nullptr;
}

}  // namespace

extern "C" IChannel* JxDllInit() {
  // If the allocation fails, g_channel stays null: the host receives null and JxDllExit returns at
  // once.
  g_channel = new (std::nothrow) CDownloadChannel();
  return g_channel;
}

extern "C" void JxDllExit() {
  if (!g_channel) return;
  // Clearing g_channel before anything is closed makes ChannelTimerProc ignore ticks that arrive
  // during the shutdown, and makes a repeated JxDllExit return early.
  CDownloadChannel* channel = std::exchange(g_channel, nullptr);
  // From inside one of the channel's modal runs the channel is freed by the
  // handler that returns last, once the runs have ended.
  if (channel->EndModalRunsForExit()) delete channel;
  CDownloadingIcon::Instance().Detach();
}

bool CDownloadChannel::EndModalRunsForExit() {
  if (!ModuleEntryScope::IsInside()) return true;
  TearDown(PageDeletion::kWhenLeft);
  // Queued after TearDown has queued the page deletion, because that callback still uses this
  // channel.
  ModuleEntryScope::RunWhenLeft([this] { delete this; });
  // Works on a copy, because closing a dialog runs message handlers that may change
  // running_dialogs_ during the loop.
  const std::vector<CJxBaseDialog*> running(running_dialogs_.begin(), running_dialogs_.end());
  for (CJxBaseDialog* dialog : running) {
    HWND hwnd = dialog->GetHWND();
    if (::IsWindow(hwnd)) ::SendMessage(hwnd, WM_CLOSE, 0, 0);
    // A dialog may refuse or postpone WM_CLOSE. The second IsWindow test finds a window that
    // survived and destroys it by force, so that its modal loop can end.
    if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
  }
  WriteModuleLog(names::kLogModule, 1, "CDownloadChannel::EndModalRunsForExit",
                 "module ended during %d modal runs", static_cast<int>(running.size()));
  return false;
}

CDownloadChannel::CDownloadChannel() {
  if (IMainFrame* frame = host::MainFrame()) frame->AddChannel(this);
  if (IMainFrame* frame = host::MainFrame()) frame->AddDialogBuilderCallback(this);
  // Each cast picks the base subobject for that observer kind. UnregisterObservers has to use the
  // same casts, since with several bases the addresses differ and the host would otherwise be
  // given another pointer.
  host::Register(names::kObsMainFrame, static_cast<IMainFrameObserver*>(this));
  host::Register(names::kObsDownload, static_cast<IDownloadDataObserver*>(this));
  host::Register(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
  registered_ = true;
  RestorePlannedShutdown();
  CDownloadingIcon::Instance();
  // Pages lay their web views out again when the right-hand area changes size.
  routes_.On(RightTabs(), "size", [this](TNotifyUI&) {
    if (host::IsChannelShown()) SendSelectedPage(download_events::PageLayout);
  });
}

CDownloadChannel::~CDownloadChannel() {
  // The host may unload the module without closing the main frame first;
  // nothing may then stay registered on a freed channel.
  TearDown(PageDeletion::kNow);
}

// Takes up a shutdown planned for a fixed time that an earlier run of the program left in the
// configuration; other plans are left alone.
void CDownloadChannel::RestorePlannedShutdown() {
  if (CShutDownSettingDialog::ReadPlan() != kShutDownPlanAtTime) return;
  // Seconds left until the planned time: planned 10000 with now 9400 gives 600, and with now 10050
  // gives -50. A plan that is past, or too near to leave the full countdown lead, is erased from
  // the configuration instead of being armed.
  const std::int64_t ahead = CShutDownSettingDialog::ReadPlannedTime() - os::NowSeconds();
  if (ahead < CShutDownSettingDialog::kCountdownLeadSeconds) {
    AfxGetConfigManager()->SetConfigLong(names::kSectionSetting, names::kKeyTimingShutDownTime, 0);
    AfxGetConfigManager()->SetConfigLong(names::kSectionSetting, names::kKeyShowDownType,
                                         kShutDownPlanNone);
    return;
  }
  // The plan timer rather than a delayed message: a plan changed in the
  // settings kills the timer, where a posted countdown request would still
  // arrive at the old time.
  if (!CShutDownSettingDialog::ArmPlanTimer(ahead)) {
    WriteModuleLog(names::kLogModule, 1, "CDownloadChannel::RestorePlannedShutdown",
                   "planned shutdown %lld s ahead left unarmed", static_cast<long long>(ahead));
  }
}

int CDownloadChannel::GetChannelId() { return names::kChannelId; }

HWND CDownloadChannel::GetDialogOwner() {
  IMainFrame* frame = host::MainFrame();
  if (!frame) return nullptr;
  HWND main = frame->GetMainWnd();
  RECT rect;
  ::GetWindowRect(main, &rect);
  // Refuses a window that lies wholly beyond the top-left corner, which is where Windows parks
  // minimized windows, around (-32000, -32000). A window on a monitor to the left, such as (-1900,
  // 50, -100, 900), passes because its top is not negative.
  if (rect.left < 0 && rect.top < 0 && rect.right < 0 && rect.bottom < 0) return nullptr;
  const int mode = frame->GetWindowMode();
  const bool owns_dialogs =
      mode == IMainFrame::kWindowMaximized || mode == IMainFrame::kWindowNormal;
  return owns_dialogs ? frame->GetMainWnd() : nullptr;
}

void CDownloadChannel::Activate() {
  auto* body = host::FindMain<CTabLayoutUI>("TabMainBody");
  // Returning here leaves m_bPagesPending set, so a later Activate tries again to build the pages.
  if (!body) return;
  body->SelectItem("DownloadLayout");
  // The pages must exist before ChooseFirstPage sends them the first refresh. Later activations
  // keep the selected tab and only refresh its page.
  if (m_bPagesPending) {
    CreatePages();
    ChooseFirstPage();
    m_bPagesPending = false;
  } else {
    SendSelectedPage(download_events::PageRefresh);
  }
  IMainFrame* frame = host::MainFrame();
  if (!frame) return;
  timer_wnd_ = frame->GetMainWnd();
  // Setting a timer with the same window and id replaces the earlier one, so repeated activations
  // do not pile up timers.
  GetModuleState().channel_timer =
      ::SetTimer(timer_wnd_, kChannelTimerId, kChannelTimerPeriodMs, &ChannelTimerProc);
}

void CDownloadChannel::Deactivate() {
  // Sends an empty page name instead of a selected one. The timer keeps running, but
  // ChannelTimerProc does nothing while another channel is shown.
  download_events::PageRefresh("");
}

// Must run once per set of pages, because it overwrites the raw pointers without deleting them;
// m_bPagesPending ensures this. A failed allocation leaves that page null, which DeletePage
// accepts.
void CDownloadChannel::CreatePages() {
  m_pRecentDownedList = new (std::nothrow) CRecentDownedList();
  m_pDownloadingList = new (std::nothrow) CDownloadingList();
  m_pLocalArrangeList = new (std::nothrow) CLocalArrangeList();
  m_pLocalMusicList = new (std::nothrow) CLocalMusicList();
  m_pLocalMusicOpWnd = new (std::nothrow) CLocalMusicOpWnd();
  m_pLocalMusicTitleWnd = new (std::nothrow) CLocalMusicTitleWnd();
  m_pDownloadEmptyWnd = new (std::nothrow) CDownloadEmptyWnd();
  m_pDownloadedEmptyWnd = new (std::nothrow) CDownloadedEmptyWnd();
  m_pLocalEmptyWnd = new (std::nothrow) CLocalEmptyWnd();
  m_pDownloadArea = new (std::nothrow) CDownloadArea();
}

void CDownloadChannel::DeletePages() {
  DeletePage(m_pRecentDownedList);
  DeletePage(m_pDownloadingList);
  DeletePage(m_pLocalArrangeList);
  DeletePage(m_pLocalMusicList);
  DeletePage(m_pLocalMusicOpWnd);
  DeletePage(m_pLocalMusicTitleWnd);
  DeletePage(m_pDownloadEmptyWnd);
  DeletePage(m_pDownloadedEmptyWnd);
  DeletePage(m_pLocalEmptyWnd);
  DeletePage(m_pDownloadArea);
}

void CDownloadChannel::ChooseFirstPage() {
  IDownloadData* download = host::Download();
  if (download) download->ShowSongList(names::kListDownloading);
  CTabLayoutUI* tabs = RightTabs();
  if (!tabs) return;
  CSongListBase* list = nullptr;
  // A missing download module, a missing list and an empty list all lead to the empty page; one
  // waiting task is enough for the downloading page.
  const bool has_tasks = download && download->GetSongList(names::kListDownloading, list) &&
                         list && !list->GetSongInfoVector().empty();
  const std::string page = has_tasks ? names::kPageDownloading : names::kPageDownloadingEmpty;
  tabs->SelectItem(page);
  download_events::PageRefresh(page);
}

// Accepts any callable that takes a page name, so the refresh and layout messages share one lookup
// of the selected tab.
template <typename PageMessage>
void CDownloadChannel::SendSelectedPage(const PageMessage& message) {
  CTabLayoutUI* tabs = RightTabs();
  if (!tabs) return;
  message(tabs->GetCurSelName());
}

// A timer procedure has no object, so it reaches the channel through g_channel. It drops ticks
// that come after the module's exit, from a timer other than the stored one, or while another
// channel is on screen.
void CDownloadChannel::ChannelTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time) {
  if (!g_channel || id != GetModuleState().channel_timer || !host::IsChannelShown()) return;
  g_channel->SendSelectedPage(download_events::PageLayout);
}

void CDownloadChannel::UnregisterObservers() {
  host::Unregister(names::kObsDownload, static_cast<IDownloadDataObserver*>(this));
  host::Unregister(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
  host::Unregister(names::kObsMainFrame, static_cast<IMainFrameObserver*>(this));
  registered_ = false;
}

// Only the pages, hooks and timers go here; the channel object itself lives on until the module's
// exit.
void CDownloadChannel::OnMainFrameClose() { TearDown(PageDeletion::kWhenLeft); }

// May run more than once, as on frame close and again in the destructor: registered_ and
// timer_wnd_ guard their steps, and deleted pages are null. Routes and observers are cut first, so
// that no host event reaches a page that is being deleted.
void CDownloadChannel::TearDown(PageDeletion deletion) {
  routes_.RemoveAll();
  if (registered_) UnregisterObservers();
  if (deletion == PageDeletion::kNow) {
    DeletePages();
  } else {
    // A page whose handler runs the nested loop that closes the frame is
    // still on the stack.
    ModuleEntryScope::RunWhenLeft([this] { DeletePages(); });
  }
  // The timers' procedures live in this module; they must not outlive it.
  if (timer_wnd_) {
    ::KillTimer(timer_wnd_, kChannelTimerId);
    timer_wnd_ = nullptr;
  }
  CShutDownSettingDialog::KillPlanTimer();
}

void CDownloadChannel::OnMainFrameActivate(int value) {
  if (auto* net = GetDataAs<ICheckNetData>(names::kModNetCheck)) net->IsConnected();
}

// Leaves the slot empty in either case, so the caller can store a new dialog at once, even while
// the old one waits in retired_dialogs_ for its run to return.
template <typename Dialog>
void CDownloadChannel::DisposeDialog(std::unique_ptr<Dialog>& dialog) {
  if (!dialog) return;
  HWND hwnd = dialog->GetHWND();
  // SendMessage returns only after the window has handled WM_CLOSE, so the close handling is over
  // before the object may be freed below.
  if (hwnd && ::IsWindow(hwnd)) ::SendMessage(hwnd, WM_CLOSE, 0, 0);
  // A dialog whose modal run is still on the stack is freed when it returns.
  if (running_dialogs_.count(dialog.get())) {
    retired_dialogs_.push_back(std::move(dialog));
  } else {
    dialog.reset();
  }
}

// The dialog is listed for exactly the length of its run, which tells DisposeDialog not to free it
// and EndModalRunsForExit to close it. Runs can nest, and each one removes only its own dialog.
void CDownloadChannel::RunModal(CJxBaseDialog* dialog, HWND owner, bool modal) {
  running_dialogs_.insert(dialog);
  dialog->ShowModalDlg(owner, modal);
  running_dialogs_.erase(dialog);
  // Frees the dialog if DisposeDialog retired it during the run, so callers must not use a heap
  // dialog's pointer after RunModal. Dialogs on the stack are never in this list.
  std::erase_if(retired_dialogs_, [dialog](const auto& retired) { return retired.get() == dialog; });
}

template <typename Dialog>
Dialog* CDownloadChannel::ReplaceDialog(std::unique_ptr<Dialog>& dialog, DownloadRequest request) {
  DisposeDialog(dialog);
  dialog = MakeDownloadDialog<Dialog>(std::move(request), this);
  return dialog.get();
}

// Blocks until the chosen dialog's run returns. The main frame and the radio module are flagged as
// modal for that time, and the flags are cleared even when no dialog could be made.
void CDownloadChannel::OpenDownloadDialog(DownloadRequest request) {
  if (request.songs().empty()) {
    WriteModuleLog(names::kLogModule, 1, "CDownloadChannel::OpenDownloadDialog",
                   "download request without songs ignored");
    return;
  }
  auto* charge = GetDataAs<IChargeData>(names::kModCharge);
  const bool charge_enabled = charge && charge->IsChargeEnabled();
  IMainFrame* frame = host::MainFrame();
  auto* radio = GetDataAs<IRadioData>(names::kModRadio);
  if (frame) frame->SetModalFlag(true);
  if (radio) radio->SetModalFlag(true);

  CJxBaseDialog* dialog = nullptr;
  // Without charging, the setting dialog serves any number of songs. With charging, one song opens
  // the single-song dialog and three songs the multi-song one. The size is read before a branch
  // moves the request away.
  if (!charge_enabled) {
    dialog = ReplaceDialog(m_pSettingDlg, std::move(request));
  } else if (request.songs().size() == 1) {
    dialog = ReplaceDialog(m_pSingleSongDlg, std::move(request));
  } else {
    dialog = ReplaceDialog(m_pMultiSongDlg, std::move(request));
  }
  LogABActMsg("ENTRY_DOWNLOAD", nullptr);
  if (dialog) RunModal(dialog, frame ? frame->GetMainWnd() : nullptr);

  if (frame) frame->SetModalFlag(false);
  if (radio) radio->SetModalFlag(false);
}

void CDownloadChannel::OnDownloadRequest(const SongList& songs, int reveal,
                                         const std::string& source, bool mv) {
  // One null entry rejects the whole request, because the code below uses the songs without
  // testing them.
  if (std::find(songs.begin(), songs.end(), nullptr) != songs.end()) {
    JxLib::DiagnosticAssert("song", "CDownloadChannel::OnDownloadRequest: null song");
    return;
  }
  // Only a one-song request is checked against existing tasks; a larger one goes straight to the
  // download dialog.
  if (songs.size() == 1) {
    CSongInfoBase* task = nullptr;
    const int state = GetSongDownloadState(songs.front(), task);
    if (state != 0 && task) {
      IDownloadData* download = host::Download();
      // With state 1 and reveal set, the existing task is shown in its own list and selected, and
      // no dialog opens. Any other nonzero state, or no reveal, leads to the bubble below.
      if (state == 1 && reveal) {
        if (IMainFrame* frame = host::MainFrame()) frame->ShowChannel(names::kChannelId, "");
        if (download) {
          if (CSongListBase* holder = task->GetParent()) download->ShowSongList(holder->GetName());
          download->SelectTask(task, true);
        }
        return;
      }
      // A new source is stored on the existing task, since this path creates no new one.
      if (!source.empty() && download) download->SetTaskSource(task, source);
      CAlreadDownDialog bubble;
      bubble.SetSong(songs.front());
      bubble.SetState(state);
      bubble.SetHasSource(!source.empty());
      IMainFrame* frame = host::MainFrame();
      RunModal(&bubble, frame ? frame->GetDialogParentWnd() : nullptr);
      return;
    }
  }
  OpenDownloadDialog(DownloadRequest::CopyOf(songs, source, mv));
}

void CDownloadChannel::OnDownloadSongs(const SongList& songs, int reveal,
                                       const std::string& source) {
  // Marks the module as entered for the whole call. If the host ends the module from a modal loop
  // opened below, JxDllExit sees this and leaves the deletion until the entry has returned.
  ModuleEntryScope entry;
  OnDownloadRequest(songs, reveal, source, false);
}

void CDownloadChannel::OnDownloadSongsEx(const SongList& songs, int reveal,
                                         const std::string& source, int mv) {
  ModuleEntryScope entry;
  OnDownloadRequest(songs, reveal, source, mv != 0);
}

void CDownloadChannel::OnDownloadListSongs(const std::string& list, const Rows& rows,
                                           bool keep_label) {
  ModuleEntryScope entry;
  IDownloadData* download = host::Download();
  if (!download) return;
  SongList found;
  download->GetSongsAt(list, rows, found, kSongCopyOfTasks);
  DownloadRequest::Songs copies;
  std::string label;
  for (CSongInfoBase* song : found) {
    if (!song) continue;
    // The label and resource changes below apply to the clone, which the request then owns.
    std::unique_ptr<CSongInfoBase> copy(song->Clone());
    if (!copy->GetLabel().empty()) {
      if (keep_label) {
        // The last non-empty label wins: songs labelled "A", "" and "B" give the request the label
        // "B".
        label = copy->GetLabel();
      } else {
        copy->SetLabel("");
        copy->SetLocalRes(nullptr);
      }
    }
    copy->SetSign(Sign(), -1);
    copies.push_back(std::move(copy));
  }
  DownloadRequest request(std::move(copies), label, false);
  request.SetListRequest(list, rows);
  OpenDownloadDialog(std::move(request));
}

void CDownloadChannel::ShowShutDownCountdown() {
  bool& running = GetModuleState().countdown_running;
  // The countdown's run handles messages, so another notification can arrive during it; the flag
  // keeps a second countdown from opening.
  if (running) return;
  running = true;
  CShutDownTipDialog countdown;
  RunModal(&countdown, nullptr, false);
  running = false;
}

void CDownloadChannel::OnAllTasksFinished(int kind, const SongSet& finished,
                                          const SongSet& failed, int elapsed_seconds) {
  ModuleEntryScope entry;
  if (kind != 0) return;
  // The shutdown plan comes before the tip and applies even when no task succeeded.
  if (CShutDownSettingDialog::ReadPlan() == kShutDownPlanWhenDownloadsFinish) {
    ShowShutDownCountdown();
    return;
  }
  IMainFrame* frame = host::MainFrame();
  // The tip appears only while the program sits in the tray and at least one task finished; three
  // failures and no success show nothing.
  if (finished.empty() || !frame || frame->GetWindowMode() != IMainFrame::kWindowTray) return;
  DisposeDialog(m_pFinishTip);
  m_pFinishTip.reset(new (std::nothrow) CFinishTipDialog());
  if (!m_pFinishTip) return;
  m_pFinishTip->SetFinishData(finished, failed, elapsed_seconds);
  m_pFinishTip->Create(nullptr, "", 0, WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME, 0, 0, 0, 0);
  // Shown without RunModal, so this call returns while the tip is open; m_pFinishTip keeps it
  // alive until the next tip replaces it.
  m_pFinishTip->ShowWindow(true, true);
}

// Gives its answer through the kKeyIsExitWhenDowning setting, not a return value. Idle downloads
// or a disabled tip store true; a tip that is already open stores false and no second one appears.
void CDownloadChannel::OnAppExitQuery() {
  ModuleEntryScope entry;
  IDownloadData* download = host::Download();
  if ((download && download->IsDownloadIdle() != 0) ||
      host::ConfigBool(names::kSectionSetting, names::kKeyNoTipDownloadAppExit, false)) {
    host::SetConfigBool(names::kSectionSetting, names::kKeyIsExitWhenDowning, true);
    return;
  }
  if (m_bExitTipOpen) {
    host::SetConfigBool(names::kSectionSetting, names::kKeyIsExitWhenDowning, false);
    return;
  }
  CExitTipDialog tip(this);
  RunModal(&tip, GetDialogOwner());
}

void CDownloadChannel::OnShutDownNotify(ShutDownNotifyCode code) {
  ModuleEntryScope entry;
  if (code == kShutDownOpenSettings) {
    DisposeDialog(m_pShutDownSetting);
    m_pShutDownSetting.reset(new (std::nothrow) CShutDownSettingDialog());
    if (m_pShutDownSetting) RunModal(m_pShutDownSetting.get(), GetDialogOwner());
    return;
  }
  // Reads the plan again, so a countdown request that arrives after the plan was changed or
  // cancelled has no effect.
  if (code == kShutDownShowCountdown && CShutDownSettingDialog::ReadPlan() == kShutDownPlanAtTime) {
    ShowShutDownCountdown();
  }
}

void CDownloadChannel::OnVipNotice(int value, std::string text) {
  PostVipGuide();
}

// The message parameter points to one song for the single-song and setting windows, but to the
// whole list for the multi-song window. SendMessage is synchronous, so the pointers need to stay
// valid only during this call.
void CDownloadChannel::OnSongResReady(const SongList& songs) {
  auto* charge = GetDataAs<IChargeData>(names::kModCharge);
  const bool charge_enabled = charge && charge->IsChargeEnabled();
  if (charge_enabled) {
    if (songs.size() == 1 && m_hSingleSongDlgWnd) {
      ::SendMessage(m_hSingleSongDlgWnd, WM_SONGRES_READY,
                    reinterpret_cast<WPARAM>(songs.front()), 0);
    } else if (songs.size() > 1 && m_hMultiSongDlgWnd) {
      ::SendMessage(m_hMultiSongDlgWnd, WM_SONGRES_READY, reinterpret_cast<WPARAM>(&songs), 0);
    }
    return;
  }
  if (songs.size() == 1 && m_hSettingDlgWnd) {
    ::SendMessage(m_hSettingDlgWnd, WM_SONGRES_READY, reinterpret_cast<WPARAM>(songs.front()), 0);
  }
}

void CDownloadChannel::OnScanFinish(int added) {
  // Declared before tip, so the dialog is destroyed before the entry ends and any delayed deletion
  // of the channel can run.
  ModuleEntryScope entry;
  if (added <= 0) return;
  // True means the user turned the tip off through StoreNoTipChoice; without a stored value the
  // tip is shown.
  if (host::ConfigBool(names::kSectionLocalLib, names::kKeyIsTipRecoTip, false)) return;
  CRecoTipDialog tip;
  tip.SetAddedCount(added);
  RunModal(&tip, host::MainWnd());
}
