// The download channel: the one object that the module's entry creates. It
// announces itself to the main frame, builds the pages the first time it is
// shown, keeps their page views aligned with the window, opens the dialogs
// that answer download requests and the notices around downloads, and tears
// the pages down when the main frame closes.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialogs/DownloadRequest.h"
#include "IChannel.h"
#include "IDownloadDataObserver.h"
#include "ILocalMusicDataObserver.h"
#include "IMainFrameObserver.h"
#include "IVIPDataObserver.h"
#include "common/NotifyRoutes.h"
#include "WinDefs.h"
#include "ui/UIDefs.h"

class CAlreadDownDialog;
class CDownloadArea;
class CDownloadEmptyWnd;
class CDownloadedEmptyWnd;
class CDownloadingList;
class CDownMultiSongDialog;
class CDownSettingDialog;
class CDownSingleSongDialog;
class CFinishTipDialog;
class CJxBaseDialog;
class CLocalArrangeList;
class CLocalEmptyWnd;
class CLocalMusicList;
class CLocalMusicOpWnd;
class CLocalMusicTitleWnd;
class CRecentDownedList;
class CShutDownSettingDialog;

class CDownloadChannel : public IChannel,
                         public IDialogBuilderCallback,
                         public IDownloadDataObserver,
                         public ILocalMusicDataObserver,
                         public IMainFrameObserver {
 public:
  static constexpr UINT_PTR kChannelTimerId = 1002;
  static constexpr UINT kChannelTimerPeriodMs = 100;

  CDownloadChannel();
  CDownloadChannel(const CDownloadChannel&) = delete;
  CDownloadChannel& operator=(const CDownloadChannel&) = delete;
  ~CDownloadChannel() override;

  // The main window when it is on screen and its mode allows owned dialogs.
  HWND GetDialogOwner();

  // The module is ending. Outside the module's entries: true, free it now.
  // Inside one (the host ends the module from a nested loop): tears down,
  // closes the running dialogs so that their runs return, and leaves the
  // freeing to the entry that returns last; false.
  bool EndModalRunsForExit();

  // IChannel:
  void Activate() override;
  void Deactivate() override;
  bool IsEnabled() override { return true; }
  void Refresh() override {}
  int GetChannelId() override;
  std::string GetTitle() override { return "下载"; }
  std::string GetName() override { return "download"; }

  // IDialogBuilderCallback:
  CControlUI* CreateControl(const std::string& class_name) override { return nullptr; }

  // IDownloadDataObserver:
  void OnDownloadSongs(const SongList& songs, int reveal, const std::string& source) override;
  void OnDownloadListSongs(const std::string& list, const Rows& rows, bool keep_label) override;
  void OnDownloadSongsEx(const SongList& songs, int reveal, const std::string& source,
                         int mv) override;
  void OnAllTasksFinished(int kind, const SongSet& finished, const SongSet& failed,
                          int elapsed_seconds) override;
  void OnAppExitQuery() override;
  void OnShutDownNotify(ShutDownNotifyCode code) override;
  void OnVipNotice(int value, std::string text) override;
  void OnSongResReady(const SongList& songs) override;
  // ILocalMusicDataObserver:
  void OnScanFinish(int added) override;
  // IMainFrameObserver:
  void OnMainFrameActivate(int value) override;
  void OnMainFrameClose() override;

 private:
  friend class DownloadChannelTestApi;

  enum class PageDeletion { kNow, kWhenLeft };

  static void ChannelTimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
  void CreatePages();
  void DeletePages();
  void ChooseFirstPage();
  template <typename PageMessage>
  void SendSelectedPage(const PageMessage& message);
  void RestorePlannedShutdown();

  // Opens the download dialog of the right kind for `request`, modally.
  void OpenDownloadDialog(DownloadRequest request);
  // Disposes of an earlier dialog of the kind and makes the one for `request`.
  template <typename Dialog>
  Dialog* ReplaceDialog(std::unique_ptr<Dialog>& dialog, DownloadRequest request);
  void OnDownloadRequest(const SongList& songs, int reveal, const std::string& source, bool mv);
  // Closes an earlier dialog; frees it now, or once its modal run returns.
  template <typename Dialog>
  void DisposeDialog(std::unique_ptr<Dialog>& dialog);
  // Every modal run of the channel goes through here, so that the module's
  // exit can end it.
  void RunModal(CJxBaseDialog* dialog, HWND owner, bool modal = true);
  void ShowShutDownCountdown();
  void UnregisterObservers();
  // Unhooks the tab layout, unregisters, deletes the pages (now, or once the
  // module's entries on the stack have returned), stops the timer.
  void TearDown(PageDeletion deletion);

  bool m_bPagesPending = true;
  std::unique_ptr<CDownSettingDialog> m_pSettingDlg;
  std::unique_ptr<CDownSingleSongDialog> m_pSingleSongDlg;
  std::unique_ptr<CDownMultiSongDialog> m_pMultiSongDlg;
  CRecentDownedList* m_pRecentDownedList = nullptr;
  CDownloadingList* m_pDownloadingList = nullptr;
  CLocalArrangeList* m_pLocalArrangeList = nullptr;
  CLocalMusicList* m_pLocalMusicList = nullptr;
  CLocalMusicOpWnd* m_pLocalMusicOpWnd = nullptr;
  std::unique_ptr<CFinishTipDialog> m_pFinishTip;
  std::unique_ptr<CShutDownSettingDialog> m_pShutDownSetting;
  CLocalMusicTitleWnd* m_pLocalMusicTitleWnd = nullptr;
  CDownloadEmptyWnd* m_pDownloadEmptyWnd = nullptr;
  CDownloadedEmptyWnd* m_pDownloadedEmptyWnd = nullptr;
  CLocalEmptyWnd* m_pLocalEmptyWnd = nullptr;
  CDownloadArea* m_pDownloadArea = nullptr;

 public:
  // Written by the dialogs when their windows are initialised or closed.
  HWND m_hSettingDlgWnd = nullptr;
  HWND m_hSingleSongDlgWnd = nullptr;
  HWND m_hMultiSongDlgWnd = nullptr;
  // True while an exit tip exists.
  bool m_bExitTipOpen = false;

 private:
  bool registered_ = false;
  CNotifyRoutes routes_;
  HWND timer_wnd_ = nullptr;
  // Dialogs whose modal run is on the stack, and those closed meanwhile.
  std::set<CJxBaseDialog*> running_dialogs_;
  std::vector<std::unique_ptr<CJxBaseDialog>> retired_dialogs_;
};
