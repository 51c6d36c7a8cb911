/*
 * Shows the result of a finished download batch in a corner of the screen and closes itself by
 * timer. SetFinishData must run before the window is created, since OnCreate fills the texts from
 * the stored sets and duration. The sets hold bare song pointers that may go stale while the tip
 * is open, so the actions that use songs pass through StillDownloaded first. Showing the tasks
 * takes two steps, joined by a second timer that reveals the rows.
 */
#include "notices/FinishTipDialog.h"

#include <algorithm>
#include <cstdint>
#include <random>

#include "channel/HostAccess.h"
#include "datadef/SongInfoBase.h"
#include "datadef/SongListBase.h"
#include "jxlib/JxPath.h"
#include "jxlib/StringUtil.h"
#include "os/OsServices.h"
#include "os/Window.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/VerticalLayout.h"

namespace {

constexpr int kPlainWidth = 256;
constexpr int kPlainHeight = 106;
constexpr int kVipWidth = 280;
constexpr int kVipHeight = 126;
constexpr int kVipTextHeight = 60;
// The VIP layout is 280 - 256 = 24 wider, and the close button moves right by the same amount.
constexpr int kCloseButtonShift = kVipWidth - kPlainWidth;
constexpr const char* kDefaultList = "默认列表";

// "1小时1分1秒": hours and minutes only when present, seconds always.
std::string DurationText(int seconds) {
  // 3661 seconds split into 1, 1 and 1. 3600 seconds give "1小时0秒", as the zero minutes are left
  // out.
  const int hours = seconds / 3600;
  const int minutes = (seconds % 3600) / 60;
  const int rest = (seconds % 3600) % 60;
  std::string text;
  if (hours > 0) text += StringFormat("%d小时", hours);
  if (minutes > 0) text += StringFormat("%d分", minutes);
  text += StringFormat("%d秒", rest);
  return text;
}

// The share of the time that the VIP channel is said to save, 30 to 70.
int DrawVipPercent() {
  // The engine is static, so it is seeded once per process and later tips continue the same
  // sequence.
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(30, 70)(engine);
}

}  // namespace

CFinishTipDialog::CFinishTipDialog() {
  SetSkinFile(GetJxCurrentDir() + "skin\\base\\DownloadFinishTipDialog.xml");
}

CFinishTipDialog::~CFinishTipDialog() = default;

void CFinishTipDialog::SetFinishData(const std::set<CSongInfoBase*>& finished,
                                     const std::set<CSongInfoBase*>& failed,
                                     int elapsed_seconds) {
  // The sets are copied but the songs are not: the dialog owns none of them, and for the counts
  // only the set sizes matter.
  finished_ = finished;
  failed_ = failed;
  // A negative duration can only be a sender's error; it reads as none.
  elapsed_seconds_ = std::max(elapsed_seconds, 0);
}

LRESULT CFinishTipDialog::OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  const LRESULT result = CJxBaseDialog::OnCreate(message, wparam, lparam, handled);
  m_PaintManager.SetLayered(true);
  WireControls();
  FillCounts();
  os::Backend().PlaySoundAsync(GetJxPath(kJxPathProgram) + "res\\jxfinish.wav");
  // FillVipLine both fills the third line and decides the size. The window is placed only after
  // that, because its corner position depends on the final width and height.
  if (FillVipLine()) {
    ResizeClient(kVipWidth, kVipHeight);
    PlaceAtBottomRight(kVipWidth, kVipHeight);
  } else {
    PlaceAtBottomRight(kPlainWidth, kPlainHeight);
  }
  SetWindowTopmost(hwnd_, true);
  close_timer_ = ::SetTimer(hwnd_, kCloseTimerId, kCloseTimerPeriodMs, nullptr);
  return result;
}

void CFinishTipDialog::FillCounts() {
  const unsigned finished = static_cast<unsigned>(finished_.size());
  const unsigned failed = static_cast<unsigned>(failed_.size());
  if (auto* text = Find<CTextUI>("text_text1")) {
    // With 3 finished and 1 failed the first line counts 4 tasks. The failed part of the second
    // line is dropped when it would be zero.
    text->SetText(StringFormat("%u个下载任务已完成，其中：", finished + failed));
  }
  if (auto* text = Find<CTextUI>("text_text2")) {
    std::string line = StringFormat("成功%u个，", finished);
    if (failed > 0) line += StringFormat("失败%u个，", failed);
    line += "用时" + DurationText(elapsed_seconds_);
    text->SetText(line);
  }
}

bool CFinishTipDialog::FillVipLine() {
  auto* vip = GetDataAs<IVipData>(names::kModVip);
  // This check comes before any control is touched, so a false result leaves the plain layout as
  // the skin defines it.
  if (!vip || !vip->IsVipUser() || !vip->IsVipAccelerateOn()) return false;
  if (auto* layout = Find<CVerticalLayoutUI>("layout_text1")) {
    layout->SetFixedHeight(kVipTextHeight);
  }
  const int percent = DrawVipPercent();
  const std::int64_t minutes = elapsed_seconds_ / 60;
  // Multiplying before dividing keeps the fraction: 10 minutes at 50 percent give 10 * 50 * 80 =
  // 40000, and so 4 minutes. The 64-bit type keeps long durations from overflowing the product.
  const std::int64_t saved_minutes = minutes * percent * 80 / 100 / 100;
  std::string line = StringFormat("VIP专属通道下载：%d%%，为您节省", percent);
  if (saved_minutes != 0) {
    line += StringFormat("%lld分钟", static_cast<long long>(saved_minutes));
  } else {
    // Reached only below five minutes, since 5 minutes at the lowest draw, 30, already give 1. The
    // product thus stays small enough for int. 100 seconds at 50 percent read as 40 seconds.
    line += StringFormat("%d秒", static_cast<int>(elapsed_seconds_ * percent * 80 * 0.0001));
  }
  if (auto* text = Find<CTextUI>("text_text3")) {
    text->SetText(line);
    text->SetVisible(true);
  }
  if (auto* close = Find<CButtonUI>("button_Close")) {
    // Both edges move by the same amount, so the button keeps its width and its distance from the
    // right edge of the wider window.
    RECT pos = close->GetFloatPos();
    pos.left += kCloseButtonShift;
    pos.right += kCloseButtonShift;
    close->SetFloatPos(pos);
  }
  return true;
}

void CFinishTipDialog::PlaceAtBottomRight(int width, int height) {
  // The work area excludes the taskbar. With a right edge of 1920 and a bottom of 1040, the plain
  // tip starts at 1664, 934.
  const RECT work = GetWorkArea();
  ::MoveWindow(hwnd_, RECT{work.right - width, work.bottom - height, work.right, work.bottom});
}

LRESULT CFinishTipDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_KEYDOWN && wparam == VK_ESCAPE) Close();
  return CJxBaseDialog::HandleMessage(message, wparam, lparam);
}

void CFinishTipDialog::WireControls() {
  routes_.Clear();
  routes_.On(FindControl("button_Close"), "click", [this](TNotifyUI&) { Close(); });
  routes_.On(FindControl("label_veiwtast"), "click",
             [this](TNotifyUI&) { ShowDownloadedTasks(); });
  routes_.On(FindControl("label_opendir"), "click", [this](TNotifyUI&) {
    OpenSongFolder();
    Close();
  });
  routes_.On(FindControl("label_playall"), "click", [this](TNotifyUI&) {
    PlayAll();
    Close();
  });
}

void CFinishTipDialog::ShowDownloadedTasks() {
  if (IMainFrame* frame = host::MainFrame()) {
    frame->ShowMainFrame(2, 0);
    frame->ShowChannel(names::kChannelId, "");
  }
  // The channel's pages settle first; the rows are selected a moment later.
  ::SetTimer(hwnd_, kRevealTimerId, kRevealTimerPeriodMs, nullptr);
  // The window is hidden rather than closed, because the reveal timer is bound to its handle and
  // would end with it.
  ShowWindow(false, true);
}

LRESULT CFinishTipDialog::OnTimer(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  // Each timer is killed on its first tick, so its action runs once. Both cases end by closing the
  // window.
  if (wparam == kCloseTimerId) {
    ::KillTimer(hwnd_, kCloseTimerId);
    close_timer_ = 0;
    Close();
  } else if (wparam == kRevealTimerId) {
    ::KillTimer(hwnd_, kRevealTimerId);
    RevealFinishedTasks();
    Close();
  }
  return CJxBaseDialog::OnTimer(message, wparam, lparam, handled);
}

void CFinishTipDialog::RevealFinishedTasks() {
  IDownloadData* download = host::Download();
  if (!download) return;
  std::vector<int> rows;
  for (CSongInfoBase* song : StillDownloaded()) {
    const int row = download->GetDownloadedRow(song);
    // A negative row means the list has no place for the song, so it is left out of the selection.
    if (row >= 0) rows.push_back(row);
  }
  // The list is brought up before its rows are selected.
  download->ShowSongList(names::kListDownloaded);
  download->SelectRows(names::kListDownloaded, rows, true);
}

void CFinishTipDialog::OpenSongFolder() {
  // The default songs folder stands in when no path is set; an empty result opens nothing.
  const std::string folder =
      host::ConfigString(names::kSectionSetting, names::kKeySongPath, GetJxPath(kJxPathSongs));
  if (folder.empty()) return;
  os::Backend().OpenFolder(folder);
}

void CFinishTipDialog::PlayAll() {
  const std::vector<CSongInfoBase*> songs = StillDownloaded();
  auto* lists = GetDataAs<IPlayListData>(names::kModPlayList);
  // With no song left or no playlist module nothing is added or played, but the main window still
  // comes up.
  if (!songs.empty() && lists) {
    // The returned index goes straight to PlayList, which ties playback to the songs just added.
    const int index = lists->AddSongsToList(names::kGroupDefault, kDefaultList, songs, -1, 1);
    if (auto* now_playing = GetDataAs<INowPlayingData>(names::kModNowPlaying)) {
      now_playing->PlayList(names::kGroupDefault, kDefaultList, index, 0);
    }
  }
  if (IMainFrame* frame = host::MainFrame()) frame->ShowMainFrame(2, 0);
}

std::vector<CSongInfoBase*> CFinishTipDialog::StillDownloaded() const {
  // The tip outlives the message that named the songs; a task removed since
  // then took its record with it, so only records the list still holds are
  // handed on.
  std::vector<CSongInfoBase*> songs;
  IDownloadData* download = host::Download();
  CSongListBase* list = nullptr;
  if (!download || !download->GetSongList(names::kListDownloaded, list) || !list) return songs;
  const auto& held = list->GetSongInfoVector();
  for (CSongInfoBase* song : finished_) {
    // Only pointer values are compared, so a record that is gone is never read. The result follows
    // the order of finished_, not that of the list on screen.
    if (std::find(held.begin(), held.end(), song) != held.end()) songs.push_back(song);
  }
  return songs;
}
