// The native download dialog, shown by the channel when the charge mode is
// off: the songs of the request, radio options for the format (or the format
// priority of several songs), the save folder with its history popup, and the
// starts of the download to the computer or to a connected phone. It draws
// the song area itself; its only page is the optional recommendation strip.
// When the user has turned the question off, it downloads at once and closes
// during set-up.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/DownloadRequest.h"
#include "IConfigDataObserver.h"
#include "IInterProcessHtmlView.h"
#include "IMainFrameObserver.h"
#include "IWebAction.h"
#include "JxModSynlist/ICheckNetObserver.h"
#include "common/QualityLevel.h"
#include "datadef/NetResource.h"
#include "jxmodandroid/IAndroidMgrDataObserver.h"
#include "common/ControlHandlers.h"
#include "ui/JxBaseDialog.h"
#include "ui/UIDefs.h"

class CButtonUI;
class CControlUI;
class CDownloadChannel;
class COptionUI;
class CPathListDialog;
class CSongInfoBase;
class CVerticalLayoutUI;

class CDownSettingDialog : public CJxBaseDialog,
                           public IControlRenderCallbackUI,
                           public IMainFrameObserver,
                           public ICheckNetConnectObserver,
                           public IConfigDataObserver,
                           public IAndroidMgrDataObserver,
                           public IWebAction {
 public:
  static constexpr int kRecommendHeight = 81;

  CDownSettingDialog();
  ~CDownSettingDialog() override;

  std::string GetWindowClassName() const override { return "DownSettingDialog"; }
  std::string GetSkinStyle() override { return "PopWnd"; }
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void Notify(TNotifyUI& msg) override { routes_.Dispatch(msg); }

  // Takes the request to serve, before the dialog is shown.
  void Serve(DownloadRequest request, CDownloadChannel* channel);
  const DownloadRequest& request() const { return m_Request; }

  // A row of the path popup was clicked; its last row clears the history.
  void OnPathListChoose(int index);

  // The recommendation page "<htmlpath>\<file>", or "" while no page folder
  // is stored.
  static std::string GetRecommendPagePath(const std::string& file);

  // IControlRenderCallbackUI:
  void RenderControl(ICanvas& canvas, CControlUI* control, const RECT& rect) override;
  bool OnControlPress(CControlUI* control, POINT point) override;
  // IMainFrameObserver:
  void OnMainFrameStateChanged(int state) override;
  // ICheckNetConnectObserver:
  void OnNetCheckResult(bool connected) override;
  // IConfigDataObserver:
  void OnConfigChanged(std::string section, std::string key) override;
  // IAndroidMgrDataObserver:
  void OnPhoneStatusChanged(int status) override;
  // IWebAction:
  void Web_CallMusic(std::string call, std::string* result) override;

  int m_nDownSongType = kQualityHigh;
  CDownloadChannel* m_pChannel = nullptr;

 protected:
  LRESULT OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;
  LRESULT OnDestroy(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;

 private:
  void WireControls();
  // The download level of the format option just selected.
  void OnFormatSelected(COptionUI* option);
  friend class DownSettingDialogTestApi;

  // What the single song offers, level by level (from the resource set).
  struct OfferedFormats {
    std::array<bool, kQualityLevelCount> offered{};
    std::array<QualityFormatInfo, kQualityLevelCount> info{};
  };
  // One line of the song area: its option slot and what it shows.
  struct SongLine {
    int level = 0;
    int slot = 0;
  };

  // False when the dialog does not stay: no song, or the download started at once.
  bool OnInitDialog();
  void InitTitles();
  void InitAppRecommend();
  void RefreshPhoneButton();
  void InitSavePath();
  bool CheckShowDialog();
  void LoadDownSongType();
  void BuildFormatOptions();
  void RemoveFormatOptions();
  COptionUI* AddFormatOption(const char* name, int slot);
  void SelectOptionOfLevel(int level);
  OfferedFormats ReadOfferedFormats() const;
  std::vector<SongLine> SongLines() const;
  int OptionTop(int slot) const;
  bool IsCloudAacSong() const;
  void OnSongResReady(CSongInfoBase* song);

  void DownloadToComputer();
  void DownloadToPhone();
  void BrowseFolder();
  void OpenPathList();
  void ClosePathList();
  void ShowFirstTimeBalloon();
  void ShowDownloadStartedTip(int count);
  void OpenVipLimitPage();
  void FocusPathEdit();
  void ShowPathInEdit(const std::string& path, std::size_t shorten_from);
  RECT VipLogoRect(const RECT& area) const;
  void DrawSongArea(ICanvas& canvas, const RECT& area);
  void DrawPriorityArea(ICanvas& canvas, const RECT& area);
  void DrawLine(ICanvas& canvas, const RECT& area, int slot, const std::string& icon,
                const std::string& name, const std::string& size_text, bool& vivo_drawn);
  void RegisterObservers();
  // Unregisters and forgets the window in the channel; safe to repeat.
  void Detach();

  // A copy, so that the dialog never holds the song module's record.
  std::optional<CNetResourceSet> m_NetRes;
  const CNetResourceSet* m_pNetRes = nullptr;
  int m_nFormatCount = 5;
  OfferedFormats m_Offered;
  DownloadRequest m_Request;
  COptionUI* m_pApeFirst = nullptr;
  COptionUI* m_pMp3320First = nullptr;
  COptionUI* m_pMp3128First = nullptr;
  COptionUI* m_pWmaFirst = nullptr;
  COptionUI* m_pMkvFirst = nullptr;
  COptionUI* m_pApeSong = nullptr;
  COptionUI* m_pMp3320Song = nullptr;
  COptionUI* m_pMp3128Song = nullptr;
  COptionUI* m_pWmaSong = nullptr;
  COptionUI* m_pMkvSong = nullptr;
  COptionUI* m_pAacSong = nullptr;
  CButtonUI* m_pBtnStartPc = nullptr;
  CButtonUI* m_pBtnStartPhone = nullptr;
  CControlUI* m_pEditPath = nullptr;
  CVerticalLayoutUI* m_pSongInfo = nullptr;
  std::unique_ptr<CPathListDialog> m_pPathListDlg;
  std::vector<std::string> m_vecPosition;
  std::string m_strSavePath;
  CControlUI* m_pAppCommend = nullptr;
  HtmlViewPtr m_pRecommendPage;
  bool m_bVivoWord = true;
  std::string m_strVivoText;
  DWORD m_dwVivoColor = 0xFFD78C00;
  bool m_bVivoImage = true;
  bool m_bRegistered = false;
  // The window written into the channel, cleared there on close.
  HWND m_hRecordedWnd = nullptr;
  CControlHandlers routes_;
};
