// The command and status strip of the local music page: buttons that start
// scans, file additions and recognition on the local music module, start,
// pause and stop buttons that steer the running work, and labels that show
// the module's progress or, when idle, a breadcrumb of the list shown. The
// channel creates one.
#pragma once

#include <initializer_list>
#include <string>

#include "ILocalMusicDataObserver.h"
#include "common/NotifyRoutes.h"
#include "ui/UIDefs.h"

class CButtonUI;
class CControlUI;
class CLabelUI;
class CSongListBase;
class CTabLayoutUI;

class CLocalMusicOpWnd : public ILocalMusicDataObserver {
 public:
  CLocalMusicOpWnd();
  CLocalMusicOpWnd(const CLocalMusicOpWnd&) = delete;
  CLocalMusicOpWnd& operator=(const CLocalMusicOpWnd&) = delete;
  ~CLocalMusicOpWnd() override;

  // ILocalMusicDataObserver:
  void OnLocalListCreated(CSongListBase* list) override;
  void OnShowLocalList(CSongListBase* list) override;
  void OnLocalListChanged(const std::string& text) override;
  void OnLocalListReload() override;
  void OnLocalSearchResult(CSongListBase* list, const std::string& keyword) override;
  void OnScanStart() override;
  void OnScanPause() override;
  void OnScanResume() override;
  void OnScanPath(const std::string& path) override;
  void OnScanAdded(int count) override;
  void OnScanFinish(int added) override;
  void OnRecognizeStart() override;
  void OnRecognizePause() override;
  void OnRecognizeResume() override;
  void OnRecognizeSong(const std::string& text) override;
  void OnRecognizeCount(int count) override;
  void OnRecognizeFinish(int reason, int count) override;
  void OnLocalMusicLoaded() override;

 private:
  enum class WorkPhase { kRunning, kPaused };

  // The status label with `text`, or with the breadcrumb of the current
  // list when `text` is empty.
  void UpdateStatusText(const std::string& text);
  void ShowWorkingText(const std::string& text, WorkPhase phase);
  void ShowCurListStatus();
  void SetCountText(const std::string& text);
  void HideCount();
  void SetWorkButtons(bool start, bool pause, bool stop);
  void EnableCommands(bool add, bool recognize, bool rescan);
  void SelectLeftPage(const std::string& page);
  void SelectInfoPage(const std::string& page);
  void ShowRecognizeBalloon();
  void ShowBalloon(const std::string& body, const std::string& title, int duration_ms);
  // A menu of consecutive ids from `first_id`; only while the module idles.
  void ShowMenu(int first_id, std::initializer_list<const char*> texts);
  void RunCommand(int id);
  void OpenCurFolder();

  CButtonUI* m_pAddButton = nullptr;
  CButtonUI* m_pRecoButton = nullptr;
  CButtonUI* m_pRefreshButton = nullptr;
  CButtonUI* m_pPlayButton = nullptr;
  CButtonUI* m_pStartButton = nullptr;
  CButtonUI* m_pPauseButton = nullptr;
  CButtonUI* m_pStopButton = nullptr;
  CLabelUI* m_pCountLabel = nullptr;
  CTabLayoutUI* m_pInfoTabs = nullptr;
  CLabelUI* m_pStatusLabel = nullptr;
  CLabelUI* m_pDirectoryStatic = nullptr;
  CButtonUI* m_pDirectoryButton = nullptr;
  CLabelUI* m_pWorkingLabel = nullptr;
  CLabelUI* m_pLoading = nullptr;
  std::string m_strWorkItem;
  bool m_bRecoTipShown = false;
  CTabLayoutUI* m_pLeftTabs = nullptr;
  CNotifyRoutes routes;
};
