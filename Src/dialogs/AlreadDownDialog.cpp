/*
 * Shows a small bubble at the pointer for one song, and closes it when a button asks for that or
 * when the pointer leaves. OnCreate places the window and starts a hover timer; OnTimer swaps that
 * for a fade timer, which lowers m_nAlpha until the window closes. Clicks pass through Notify,
 * which refreshes m_pTask before the button's handler uses it, so the handlers rely on being
 * called from there.
 */
#include "dialogs/AlreadDownDialog.h"

#include "channel/HostAccess.h"
#include "datadef/SongInfoBase.h"
#include "datadef/SongListBase.h"
#include "host/Log.h"
#include "jxlib/JxPath.h"
#include "os/Window.h"
#include "ui/Control.h"

namespace {

constexpr const char* kTag = "CAlreadDownDialog::Notify";
constexpr int kStateDownloaded = 2;

bool IsCompactMode(IMainFrame* frame) {
  const int mode = frame->GetWindowMode();
  return mode == IMainFrame::kWindowMini || mode == IMainFrame::kWindowFullScreen;
}

}  // namespace

CAlreadDownDialog::CAlreadDownDialog() {
  SetSkinFile(GetJxCurrentDir() + "skin\\base\\AlreadDownloadDialog.xml");
}

CAlreadDownDialog::~CAlreadDownDialog() = default;

LRESULT CAlreadDownDialog::OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  LRESULT result = CJxBaseDialog::OnCreate(message, wparam, lparam, handled);
  if (result != 0) return result;
  m_PaintManager.SetLayered(true);
  WireControls();
  const RECT placed = PlaceAtPointer();
  // Redownload and open-folder stay usable for state 2 alone; states 0, 1 and 3 disable both.
  if (m_nState != kStateDownloaded) {
    if (CControlUI* redownload = FindControl("button_redownload")) redownload->SetEnabled(false);
    if (CControlUI* open_dir = FindControl("button_opendir")) open_dir->SetEnabled(false);
  }
  MoveWindow(hwnd_, placed);
  SetWindowTopmost(hwnd_, true);
  m_nHoverTimer = SetTimer(hwnd_, kHoverTimerId, kHoverTimerMs, nullptr);
  return 0;
}

RECT CAlreadDownDialog::PlaceAtPointer() const {
  const POINT cursor = GetCursorPos();
  // The offsets 56 and 57 add up to kHeight, 113, and put the pointer in the middle.
  RECT rect{cursor.x - kWidth / 2, cursor.y - 56, cursor.x + kWidth / 2, cursor.y + 57};
  IMainFrame* frame = host::MainFrame();
  if (!frame || IsCompactMode(frame)) return rect;
  RECT main_rect{};
  if (!GetWindowRect(frame->GetMainWnd(), &main_rect)) return rect;
  RECT playlist_rect{};
  if (auto* playlist = GetDataAs<IUiPlayListData>(names::kModUiPlayList)) {
    GetWindowRect(playlist->GetPlayListWnd(), &playlist_rect);
  }
  // A missing play list leaves playlist_rect empty, which contains no point, so the shift still
  // applies. With the main window's right edge at 1000 and the pointer at x 950, the bubble moves
  // from 800..1100 to 700..1000.
  if (rect.right > main_rect.right && !PtInRect(playlist_rect, cursor)) {
    rect.right = main_rect.right;
    rect.left = rect.right - kWidth;
  }
  return rect;
}

LRESULT CAlreadDownDialog::OnTimer(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  if (wparam == kHoverTimerId) {
    RECT window{};
    GetWindowRect(hwnd_, &window);
    if (!PtInRect(window, GetCursorPos())) {
      // The hover timer ends here, so a pointer that comes back does not stop the fade.
      KillTimer(hwnd_, kHoverTimerId);
      m_nHoverTimer = 0;
      m_nFadeTimer = SetTimer(hwnd_, kFadeTimerId, kFadeTimerMs, nullptr);
    }
  } else if (wparam == kFadeTimerId) {
    m_nAlpha -= kFadeStep;
    // From 255 in steps of 20, the twelfth tick leaves 15 and the thirteenth goes below zero, so
    // the fade lasts about 1.3 seconds. The value is set to 0 before it reaches SetLayeredAlpha.
    if (m_nAlpha < 0) {
      KillTimer(hwnd_, kFadeTimerId);
      m_nFadeTimer = 0;
      m_nAlpha = 0;
      PostMessage(WM_CLOSE);
    }
    m_PaintManager.SetLayeredAlpha(m_nAlpha);
  }
  return CJxBaseDialog::OnTimer(message, wparam, lparam, handled);
}

LRESULT CAlreadDownDialog::OnSysCommand(UINT message, WPARAM wparam, LPARAM lparam,
                                        BOOL& handled) {
  return CJxBaseDialog::OnSysCommand(message, wparam, lparam, handled);
}

void CAlreadDownDialog::Notify(TNotifyUI& msg) {
  // The task may have changed while the bubble was up, so every click asks
  // again before it looks at the sender.
  if (msg.sType == "click") {
    // GetSongDownloadState may return without writing its output, so the old task is cleared
    // first.
    m_pTask = nullptr;
    GetSongDownloadState(m_pSong, m_pTask);
  }
  routes_.Dispatch(msg);
}

void CAlreadDownDialog::WireControls() {
  routes_.Clear();
  routes_.On(FindControl("button_Close"), "click", [this](TNotifyUI&) { PostMessage(WM_CLOSE); });
  routes_.On(FindControl("button_redownload"), "click", [this](TNotifyUI&) { OnRedownload(); });
  routes_.On(FindControl("button_opendir"), "click", [this](TNotifyUI&) { OnOpenFolder(); });
  routes_.On(FindControl("button_veiwtast"), "click", [this](TNotifyUI&) {
    OnViewTask();
    PostMessage(WM_CLOSE);
  });
}

void CAlreadDownDialog::OnRedownload() {
  PostMessage(WM_CLOSE);
  // The download dialogs ask again from now on.
  host::SetConfigBool(names::kSectionSetting, names::kKeyNoTipDownSongEver, true);
  IDownloadData* download = host::Download();
  if (download && m_pTask) {
    download->Redownload(m_pTask, m_bHasSource);
  } else {
    WriteModuleLog(names::kLogModule, 1, kTag, "button_redownload: the task is gone");
  }
  // The source flag counts for one redownload only.
  m_bHasSource = false;
}

void CAlreadDownDialog::OnOpenFolder() {
  IDownloadData* download = host::Download();
  if (download && m_pTask) {
    download->OpenTaskFolder(m_pTask);
  } else {
    WriteModuleLog(names::kLogModule, 1, kTag, "button_opendir: the task is gone");
  }
  PostMessage(WM_CLOSE);
}

void CAlreadDownDialog::OnViewTask() {
  if (IMainFrame* frame = host::MainFrame()) {
    frame->ShowMainFrame(2, 0);
    frame->ShowChannel(names::kChannelId, "");
  }
  IDownloadData* download = host::Download();
  CSongListBase* holder = m_pTask ? m_pTask->GetParent() : nullptr;
  // A record without a list, or whose list has no parent, cannot be shown in the download page.
  if (!download || !holder || !holder->GetParent()) return;
  download->ShowSongList(holder->GetName());
  download->SelectTask(m_pTask, true);
}

int GetSongDownloadState(CSongInfoBase* song, CSongInfoBase*& task) {
  IDownloadData* download = host::Download();
  if (!download || !song) return 0;
  static constexpr int kLevels[] = {2, 1, 0, 3, 4, 5};
  for (int level : kLevels) {
    // The downloaded check covers all levels before the queue is looked at, so a song downloaded
    // at one level and queued at another counts as downloaded.
    if (!download->IsSongDownloaded(song, level, task)) continue;
    CSongListBase* holder = task ? task->GetParent() : nullptr;
    return (holder && holder->GetName() == names::kListFailed) ? 3 : 2;
  }
  for (int level : kLevels) {
    int row = -1;
    if (!download->IsSongQueued(song, level, row)) continue;
    // The queue reports a row, which FindTask turns into the record.
    download->FindTask(names::kListDownloading, row, task);
    return 1;
  }
  return 0;
}
