/*
 * Wires the two buttons of the empty-library page to the local music module. One starts a scan of
 * all disks straight away; the other opens a menu below itself, whose command asks for a folder or
 * for files. Each path stores its scan type in the configuration before it hands work to the
 * module, and a cancelled dialog leaves both untouched.
 */
#include "local/LocalEmptyWnd.h"

#include <string>
#include <vector>

#include "dialogs/FolderChoice.h"
#include "channel/HostAccess.h"
#include "os/Window.h"
#include "ui/Button.h"
#include "ui/Menu.h"
#include "ui/PaintManager.h"

namespace {

constexpr const char* kAutoScan = "button_autoscan";
constexpr const char* kManualScan = "button_manualscan";

constexpr int kCmdAddFolder = 49000;
constexpr int kCmdAddFiles = 49001;

// Values of "localmusiclib"/"scantype".
constexpr int kScanFolder = 0;
constexpr int kScanAllDisks = 1;
constexpr int kScanAddFiles = 4;

}  // namespace

CLocalEmptyWnd::CLocalEmptyWnd() {
  m_pManualScan = routes.On(host::FindMain<CButtonUI>(kManualScan), "click",
                            [this](TNotifyUI&) { ShowManualMenu(); });
  routes.On(host::FindMain<CButtonUI>(kAutoScan), "click", [this](TNotifyUI&) { ScanAllDisks(); });
}

CLocalEmptyWnd::~CLocalEmptyWnd() = default;

void CLocalEmptyWnd::ScanAllDisks() {
  ILocalMusicData* local = host::LocalMusic();
  // A scan starts only from the idle state, so a click during a running or paused job changes
  // nothing.
  if (!local || local->GetWorkState() != kLocalIdle) return;
  host::SetConfigInt(names::kSectionLocalLib, names::kKeyScanType, kScanAllDisks);
  local->StartScan();
}

void CLocalEmptyWnd::ShowManualMenu() {
  if (!m_pManualScan) return;
  CMenuUI menu;
  menu.AddItem(kCmdAddFolder, "添加本地歌曲文件夹");
  menu.AddItem(kCmdAddFiles, "添加本地歌曲文件");
  CPaintManagerUI* manager = m_pManualScan->GetManager();
  HWND window = manager ? manager->GetPaintWindow() : host::MainWnd();
  RECT rect{};
  GetWindowRect(window, &rect);
  const RECT& button = m_pManualScan->GetPos();
  // The button's position is added to the window's screen origin: a window at (100, 50) and a
  // button with left 20 and bottom 60 put the menu at (120, 110).
  const int id =
      menu.TrackPopupMenu(window, POINT{rect.left + button.left, rect.top + button.bottom});
  if (id > 0) RunCommand(id);
}

void CLocalEmptyWnd::RunCommand(int id) {
  ILocalMusicData* local = host::LocalMusic();
  if (!local) return;
  if (id == kCmdAddFolder) {
    const std::string folder = BrowseForSaveFolder(host::MainWnd(), "请选择您的音乐文件夹");
    if (folder.empty()) return;
    host::SetConfigInt(names::kSectionLocalLib, names::kKeyScanType, kScanFolder);
    // StartScan takes no arguments, so the scan type and the folder both have to be in place
    // before it is called.
    local->SetScanFolder(folder);
    local->StartScan();
  } else if (id == kCmdAddFiles) {
    const std::vector<std::string> files =
        SelectMusicFiles(host::ConfigString(names::kSectionSetting, names::kKeySongPath));
    if (files.empty()) return;
    host::SetConfigInt(names::kSectionLocalLib, names::kKeyScanType, kScanAddFiles);
    local->AddFiles(files);
  }
}
