/*
 * Runs the command strip of the local library: its buttons open menus or steer a job, and its
 * texts show the current list or the progress. Menu choices go through ShowMenu and RunCommand to
 * the local music module, whose observer calls come back and set buttons, counter and text. The
 * work state is asked from the module each time and not stored here. Only the last work item is
 * kept, so that pause and resume can show it again. Start events lock the commands and finish
 * events release them.
 */
#include "local/LocalMusicOpWnd.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "dialogs/FolderChoice.h"
#include "channel/HostAccess.h"
#include "datadef/SongListBase.h"
#include "jxlib/StringUtil.h"
#include "os/Window.h"
#include "ui/BallonWnd.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Menu.h"
#include "ui/TabLayout.h"

namespace {

constexpr const char* kAddButton = "localaddsong";
constexpr const char* kRecoButton = "localrecosong";
constexpr const char* kRefreshButton = "localrefreshsong";
constexpr const char* kPlayButton = "localplaysong";
constexpr const char* kStartButton = "startworkbutton";
constexpr const char* kPauseButton = "pauseworkbutton";
constexpr const char* kStopButton = "stopworkbutton";
constexpr const char* kDirectoryButton = "button_directorypath";

constexpr const char* kPageWorking = "localworkingwnd";
constexpr const char* kPageInfo = "localinfotablayout";
constexpr const char* kInfoNormal = "normaltextdisplaylayout";
constexpr const char* kInfoDirectory = "directorydisplaylayout";
constexpr const char* kInfoWorking = "workinttextdisplaylayout";

// ShowMenu numbers its entries upward from a first id, so each group (46000 to 46002, 46003 to
// 46004, 46005 to 46006) has to stay consecutive and in the order of its menu texts.
constexpr int kCmdAutoScan = 46000;
constexpr int kCmdAddFolder = 46001;
constexpr int kCmdAddFiles = 46002;
constexpr int kCmdRecognizeCurrent = 46003;
constexpr int kCmdRecognizeLibrary = 46004;
constexpr int kCmdRescanCurrent = 46005;
constexpr int kCmdRescanAll = 46006;


// Values of "localmusiclib"/"scantype".
constexpr int kScanFolder = 0;
constexpr int kScanAllDisks = 1;
constexpr int kScanCurrentFolder = 2;
constexpr int kScanAllAgain = 3;
constexpr int kScanAddFiles = 4;

constexpr const char* kKeyRecoAlertCount = "LocalRecoStartAlertCount";
// Serves as the starting value while the configuration holds no count yet.
constexpr int kRecoAlertRuns = 5;
constexpr int kRecoBalloonMs = 5000;
constexpr int kLimitBalloonMs = 10000;
// Reason of OnRecognizeFinish: the daily limit was reached.
constexpr int kRecognizeLimitReached = 2;
constexpr const char* kLimitText = "已达每天识别上限3000首";

// A missing module and a failed lookup both give null, so callers test only the result. RootList
// works the same way.
CSongListBase* CurList(ILocalMusicData* local) {
  CSongListBase* list = nullptr;
  return local && local->GetCurList(list) ? list : nullptr;
}

CSongListBase* RootList(ILocalMusicData* local) {
  CSongListBase* list = nullptr;
  return local && local->GetRootList(list) ? list : nullptr;
}

// A missing module counts as idle. Callers that go on to use the module still have to test for it.
int WorkState() {
  ILocalMusicData* local = host::LocalMusic();
  return local ? local->GetWorkState() : kLocalIdle;
}

bool IsDirectoryList(const CSongListBase* list) {
  return list && list->GetListKind() == kListKindDirectory;
}

// Components of a path, split at either separator.
size_t PathPartCount(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return SplitString(path, "\\").size();
}

// Paths are shortened for the strip; a bare name (the module may report a
// song by name) has nothing to shorten and would only be cut apart.
std::string ShortenWorkItem(const std::string& text) {
  if (text.find_first_of("\\/") == std::string::npos) return text;
  return ShortenPathForDisplay(text);
}

std::string SongCountText(const CSongListBase* list) {
  // A null list reads as (0). The cast is needed because %u expects an unsigned int, while size()
  // can be wider.
  return StringFormat("(%u)", static_cast<unsigned>(list ? list->GetSongInfoVector().size() : 0));
}

void SetVisible(CControlUI* control, bool visible) {
  if (control) control->SetVisible(visible);
}

void SetEnabled(CControlUI* control, bool enabled) {
  if (control) control->SetEnabled(enabled);
}

}  // namespace

CLocalMusicOpWnd::CLocalMusicOpWnd() {
  // The buttons act only while the local music module is there.
  auto click = [this](const char* name, std::function<void(ILocalMusicData&, int)> action) {
    // The action is copied into the route, since the parameter itself ends with this call. The
    // work state is read at the time of the click, not when the button is wired.
    return routes.On(host::FindMain<CButtonUI>(name), "click", [action](TNotifyUI&) {
      if (ILocalMusicData* local = host::LocalMusic()) action(*local, local->GetWorkState());
    });
  };
  m_pAddButton = click(kAddButton, [this](ILocalMusicData&, int) {
    ShowMenu(kCmdAutoScan, {"自动扫描全盘文件", "添加本地歌曲文件夹", "添加本地歌曲文件"});
  });
  m_pRecoButton = click(kRecoButton, [this](ILocalMusicData&, int) {
    ShowMenu(kCmdRecognizeCurrent, {"当前列表", "曲库"});
  });
  m_pRefreshButton = click(kRefreshButton, [this](ILocalMusicData&, int) {
    ShowMenu(kCmdRescanCurrent, {"重新扫描当前目录", "重新扫描全盘文件"});
  });
  m_pPlayButton = click(kPlayButton, [](ILocalMusicData& local, int) { local.PlaySongs(1, {}); });
  m_pStartButton = click(kStartButton, [](ILocalMusicData& local, int state) {
    // Both tests use the state passed in, so resuming a scan cannot make the second test succeed
    // in the same click.
    if (state == kLocalScanPaused) local.ResumeScan();
    if (state == kLocalRecognizePaused) local.ResumeRecognize();
  });
  m_pPauseButton = click(kPauseButton, [](ILocalMusicData& local, int state) {
    if (state == kLocalScanning) local.PauseScan();
    if (state == kLocalRecognizing) local.PauseRecognize();
  });
  m_pStopButton = click(kStopButton, [](ILocalMusicData& local, int state) {
    // A paused job can be stopped directly, without being resumed first. In the idle state neither
    // test matches.
    if (state == kLocalScanning || state == kLocalScanPaused) local.StopScan();
    if (state == kLocalRecognizing || state == kLocalRecognizePaused) local.StopRecognize();
  });
  m_pCountLabel = host::FindMain<CLabelUI>("label_addedsongcount");
  m_pInfoTabs = host::FindMain<CTabLayoutUI>(kPageInfo);
  m_pStatusLabel = host::FindMain<CLabelUI>("label_normaltext");
  m_pDirectoryStatic = host::FindMain<CLabelUI>("label_directorystatic");
  m_pDirectoryButton =
      click(kDirectoryButton, [this](ILocalMusicData&, int) { OpenCurFolder(); });
  m_pWorkingLabel = host::FindMain<CLabelUI>("label_workingtext");
  m_pLoading = host::FindMain<CLabelUI>("loading");
  m_pLeftTabs = host::FindMain<CTabLayoutUI>("localleftwnd");

  // The job buttons are hidden before registration, so this cannot undo what a start event has
  // set.
  SetWorkButtons(false, false, false);
  host::Register(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
}

CLocalMusicOpWnd::~CLocalMusicOpWnd() {
  host::Unregister(names::kObsLocalMusic, static_cast<ILocalMusicDataObserver*>(this));
}

// Opens a menu at the mouse pointer and runs the chosen command. It returns at once unless the
// module is idle, whatever the buttons show.
void CLocalMusicOpWnd::ShowMenu(int first_id, std::initializer_list<const char*> texts) {
  if (WorkState() != kLocalIdle) return;
  CMenuUI menu;
  int id = first_id;
  // Ids follow the order of the texts: with first_id 46000, the third text gets 46002, the command
  // for adding files.
  for (const char* text : texts) menu.AddItem(id++, text);
  const int chosen = menu.TrackPopupMenu(host::MainWnd(), GetCursorPos());
  if (chosen > 0) RunCommand(chosen);
}

void CLocalMusicOpWnd::RunCommand(int id) {
  ILocalMusicData* local = host::LocalMusic();
  if (!local) return;
  auto scan = [local](int type) {
    // StartScan takes no arguments, so the scan type has to be stored first.
    host::SetConfigInt(names::kSectionLocalLib, names::kKeyScanType, type);
    local->StartScan();
  };
  switch (id) {
    case kCmdAutoScan:
      scan(kScanAllDisks);
      return;
    case kCmdAddFolder: {
      const std::string folder = BrowseForSaveFolder(host::MainWnd(), "请选择您的音乐文件夹");
      // Cancelling returns before the configuration is written, so the earlier scan type stays in
      // place.
      if (folder.empty()) return;
      host::SetConfigInt(names::kSectionLocalLib, names::kKeyScanType, kScanFolder);
      local->SetScanFolder(folder);
      local->StartScan();
      return;
    }
    case kCmdAddFiles: {
      const std::vector<std::string> files =
          SelectMusicFiles(host::ConfigString(names::kSectionSetting, names::kKeySongPath));
      if (files.empty()) return;
      host::SetConfigInt(names::kSectionLocalLib, names::kKeyScanType, kScanAddFiles);
      local->AddFiles(files);
      return;
    }
    case kCmdRecognizeCurrent:
      if (CSongListBase* cur = CurList(local)) local->RecognizeList(cur);
      return;
    case kCmdRecognizeLibrary:
      // The root list stands for the whole library, whereas the command above covers just the list
      // on display.
      if (CSongListBase* root = RootList(local)) local->RecognizeList(root);
      return;
    case kCmdRescanCurrent:
      scan(kScanCurrentFolder);
      return;
    case kCmdRescanAll:
      scan(kScanAllAgain);
      return;
    default:
      return;
  }
}

void CLocalMusicOpWnd::OpenCurFolder() {
  ILocalMusicData* local = host::LocalMusic();
  CSongListBase* cur = CurList(local);
  // A null list is not a directory list, and a non-null one can only have come from an existing
  // module. That is why local needs no test of its own.
  if (IsDirectoryList(cur)) local->OpenFolder(cur->GetFolderPath());
}

// Shows a given text as it is. An empty text means that the status is worked out from the current
// list: a directory tree gets a button with path and song count, any other tree an artist line,
// and the root of either one the text for showing everything.
void CLocalMusicOpWnd::UpdateStatusText(const std::string& text) {
  if (!text.empty()) {
    SelectInfoPage(kInfoNormal);
    if (m_pStatusLabel) m_pStatusLabel->SetText(text);
    return;
  }
  ILocalMusicData* local = host::LocalMusic();
  CSongListBase* root = RootList(local);
  CSongListBase* cur = CurList(local);
  // Without a root or a current list, the previous text stays.
  if (!root || !cur) return;
  if (IsDirectoryList(root)) {
    if (cur == root) {
      SelectInfoPage(kInfoNormal);
      if (m_pStatusLabel) m_pStatusLabel->SetText("目录->全部显示");
      return;
    }
    SelectInfoPage(kInfoDirectory);
    if (m_pDirectoryStatic) m_pDirectoryStatic->SetText("目录->");
    const std::string& path = cur->GetFolderPath();
    // Short paths are shown whole: D:\Music has two parts and stays, while D:\Music\Rock has three
    // and is shortened.
    const std::string shown = PathPartCount(path) <= 2 ? path : ShortenPathForDisplay(path);
    if (m_pDirectoryButton) {
      m_pDirectoryButton->SetText(shown + SongCountText(cur));
      // The tooltip carries the full path, because the button may show only a shortened one.
      m_pDirectoryButton->SetToolTip("本地曲库->" + path + SongCountText(cur));
    }
    return;
  }
  SelectInfoPage(kInfoNormal);
  if (!m_pStatusLabel) return;
  m_pStatusLabel->SetText(cur == root ? std::string("歌手->全部显示")
                                      : "歌手->" + cur->GetShowName() + SongCountText(cur));
}

void CLocalMusicOpWnd::ShowWorkingText(const std::string& text, WorkPhase phase) {
  SelectInfoPage(kInfoWorking);
  if (m_pWorkingLabel) {
    m_pWorkingLabel->SetText(text);
    m_pWorkingLabel->SetToolTip(text);
  }
  // The loading mark is visible only while the job runs, so a paused job hides it although its
  // text remains.
  SetVisible(m_pLoading, phase == WorkPhase::kRunning);
}

void CLocalMusicOpWnd::ShowCurListStatus() {
  const int state = WorkState();
  // A running job keeps its progress text, even when the list changes underneath it. A paused job
  // does not block the update.
  if (state == kLocalScanning || state == kLocalRecognizing) return;
  SetVisible(m_pCountLabel, false);
  UpdateStatusText("");
}

void CLocalMusicOpWnd::SetCountText(const std::string& text) {
  if (!m_pCountLabel) return;
  m_pCountLabel->SetText(text);
  m_pCountLabel->SetToolTip(text);
  m_pCountLabel->SetVisible(true);
}

// Also empties the text, unlike the pause handlers, which only hide the label so that resuming can
// show the same count again.
void CLocalMusicOpWnd::HideCount() {
  if (!m_pCountLabel) return;
  m_pCountLabel->SetText("");
  m_pCountLabel->SetVisible(false);
}

void CLocalMusicOpWnd::SetWorkButtons(bool start, bool pause, bool stop) {
  SetVisible(m_pStartButton, start);
  SetVisible(m_pPauseButton, pause);
  SetVisible(m_pStopButton, stop);
}

void CLocalMusicOpWnd::EnableCommands(bool add, bool recognize, bool rescan) {
  SetEnabled(m_pAddButton, add);
  SetEnabled(m_pRecoButton, recognize);
  SetEnabled(m_pRefreshButton, rescan);
}

void CLocalMusicOpWnd::SelectLeftPage(const std::string& page) {
  if (m_pLeftTabs) m_pLeftTabs->SelectItem(page);
}

void CLocalMusicOpWnd::SelectInfoPage(const std::string& page) {
  if (m_pInfoTabs) m_pInfoTabs->SelectItem(page);
}

void CLocalMusicOpWnd::ShowBalloon(const std::string& body, const std::string& title,
                                   int duration_ms) {
  RECT window{};
  GetWindowRect(host::MainWnd(), &window);
  // Without the button the rectangle is all zero, and the balloon points near the window's top
  // left corner.
  const RECT button = m_pRecoButton ? m_pRecoButton->GetPos() : RECT{};
  // With the window at (100, 50) and the button at (200, 10), the anchor is (325, 72), a little
  // inside the button.
  const POINT anchor{window.left + button.left + 25, window.top + button.top + 12};
  CBallonWnd::GetBallon()->ShowBallon(body, title, anchor, true, duration_ms, 0, nullptr);
}

// The hint has two limits: the flag allows it once in the life of this object, and the stored
// count lets it appear five times in total. The first showing stores 4, and at 0 it stays away.
void CLocalMusicOpWnd::ShowRecognizeBalloon() {
  const int remaining = host::ConfigInt(names::kSectionApp, kKeyRecoAlertCount, kRecoAlertRuns);
  if (remaining <= 0 || m_bRecoTipShown) return;
  m_bRecoTipShown = true;
  host::SetConfigInt(names::kSectionApp, kKeyRecoAlertCount, remaining - 1);
  ShowBalloon("该过程需要一些时间，您可以先欣赏音乐。", "Jx正在为您修正歌曲信息", kRecoBalloonMs);
}

void CLocalMusicOpWnd::OnLocalListCreated(CSongListBase* list) {
  // Rescanning is offered only for a list of the directory kind, and only while no job is active.
  SetEnabled(m_pRefreshButton, IsDirectoryList(list) && WorkState() == kLocalIdle);
}

void CLocalMusicOpWnd::OnShowLocalList(CSongListBase* list) { ShowCurListStatus(); }

void CLocalMusicOpWnd::OnLocalListChanged(const std::string& text) {
  // Without a current list the strip keeps its present text.
  if (CurList(host::LocalMusic())) ShowCurListStatus();
}

void CLocalMusicOpWnd::OnLocalListReload() {
  if (CurList(host::LocalMusic())) ShowCurListStatus();
}

void CLocalMusicOpWnd::OnLocalSearchResult(CSongListBase* list, const std::string& keyword) {
  // Passes a finished text, so the result line appears without the work state being asked.
  UpdateStatusText("搜索结果->" + keyword + SongCountText(list));
}

void CLocalMusicOpWnd::OnScanStart() {
  // Start is hidden because it only resumes a paused job; pause and stop are what a running scan
  // can use.
  SetWorkButtons(false, true, true);
  EnableCommands(false, false, false);
  ShowWorkingText("开始搜索", WorkPhase::kRunning);
  SelectLeftPage(kPageWorking);
}

void CLocalMusicOpWnd::OnScanPause() {
  SetVisible(m_pCountLabel, false);
  // Only start and pause trade places. The stop button is left alone, so it stays available during
  // the pause.
  SetVisible(m_pStartButton, true);
  SetVisible(m_pPauseButton, false);
  ShowWorkingText("搜索已暂停：" + m_strWorkItem, WorkPhase::kPaused);
}

void CLocalMusicOpWnd::OnScanResume() {
  SetVisible(m_pCountLabel, true);
  SetVisible(m_pStartButton, false);
  SetVisible(m_pPauseButton, true);
  ShowWorkingText(m_strWorkItem, WorkPhase::kRunning);
}

void CLocalMusicOpWnd::OnScanPath(const std::string& path) {
  // The shortened form is what gets stored, so pause and resume repeat the same text that was on
  // display.
  m_strWorkItem = ShortenWorkItem(path);
  ShowWorkingText(m_strWorkItem, WorkPhase::kRunning);
}

void CLocalMusicOpWnd::OnScanAdded(int count) { SetCountText(StringFormat("已添加%d首", count)); }

void CLocalMusicOpWnd::OnScanFinish(int added) {
  HideCount();
  SetWorkButtons(false, false, false);
  EnableCommands(true, true, true);
  // The summary stays until a later event, such as a change of list, replaces it.
  UpdateStatusText(StringFormat("搜索完毕，共添加 %d 首歌曲", added));
  SelectLeftPage(kPageInfo);
}

void CLocalMusicOpWnd::OnRecognizeStart() {
  SetWorkButtons(false, true, true);
  EnableCommands(false, false, false);
  ShowWorkingText("开始识别", WorkPhase::kRunning);
  SelectLeftPage(kPageWorking);
  // The balloon is anchored to the recognition button and appears only while its limits allow it.
  ShowRecognizeBalloon();
}

void CLocalMusicOpWnd::OnRecognizePause() {
  SetVisible(m_pCountLabel, false);
  SetVisible(m_pStartButton, true);
  SetVisible(m_pPauseButton, false);
  ShowWorkingText("暂停已识别：" + m_strWorkItem, WorkPhase::kPaused);
}

void CLocalMusicOpWnd::OnRecognizeResume() {
  SetVisible(m_pCountLabel, true);
  SetVisible(m_pStartButton, false);
  SetVisible(m_pPauseButton, true);
  ShowWorkingText("正在识别：" + m_strWorkItem, WorkPhase::kRunning);
}

void CLocalMusicOpWnd::OnRecognizeSong(const std::string& text) {
  m_strWorkItem = ShortenWorkItem(text);
  ShowWorkingText(m_strWorkItem, WorkPhase::kRunning);
}

void CLocalMusicOpWnd::OnRecognizeCount(int count) {
  SetCountText(StringFormat("已识别%d首", count));
}

void CLocalMusicOpWnd::OnRecognizeFinish(int reason, int count) {
  HideCount();
  SetWorkButtons(false, false, false);
  // Adding and recognition come back in any case, while rescanning needs a current list of the
  // directory kind.
  EnableCommands(true, true, IsDirectoryList(CurList(host::LocalMusic())));
  std::string text;
  // Any other reason leaves the text empty, and UpdateStatusText then returns to the status of the
  // current list.
  if (reason == 0 || reason == 1) {
    text = StringFormat("识别完毕，共成功识别 %d 首", count);
  } else if (reason == kRecognizeLimitReached) {
    text = std::string("识别完毕，") + kLimitText;
    ShowBalloon(kLimitText, "识别提示", kLimitBalloonMs);
  }
  UpdateStatusText(text);
  SelectLeftPage(kPageInfo);
}

void CLocalMusicOpWnd::OnLocalMusicLoaded() {
  // If a job is already active when the library has loaded, the commands stay as they are, and the
  // finish event enables them.
  if (WorkState() == kLocalIdle) EnableCommands(true, true, true);
}
