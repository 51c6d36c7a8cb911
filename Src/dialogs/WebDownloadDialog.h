// The common frame of the two download dialogs that host a web page: it
// creates the page view over the skin's "DownloadInfo" area, answers the
// page calls both pages share, follows the user, configuration and charge
// observers, and offers the steps of a download (parsing the page's songs,
// validating the folder, saving the settings, reporting) to the dialog
// kinds, which decide how a download, a download to the phone and the
// delivered resources are handled. The channel hands it the request it
// serves, shows the dialog modally and owns it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "IConfigDataObserver.h"
#include "IInterProcessHtmlView.h"
#include "IWebAction.h"
#include "JxModUser/IChargeDataObserver.h"
#include "dialogs/DownloadCommit.h"
#include "dialogs/DownloadRequest.h"
#include "JxModUser/IUserDataObserver.h"
#include "common/PageSongItem.h"
#include "common/ControlHandlers.h"
#include "ui/JxBaseDialog.h"

class CDialogPageFolder;
class CDownloadChannel;
class CDownloadQuery;
class CHorizontalLayoutUI;
class CSongInfoBase;

class CWebDownloadDialog : public CJxBaseDialog,
                           public IWebAction,
                           public IUserDataObserver,
                           public IConfigDataObserver,
                           public IChargeDataObserver {
 public:
  CWebDownloadDialog();
  ~CWebDownloadDialog() override;

  // CJxBaseDialog:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
  void OnFinalMessage(HWND hwnd) override {}
  std::string GetSkinStyle() override { return "PopWnd"; }
  void Notify(TNotifyUI& msg) override { routes_.Dispatch(msg); }

  // IWebAction:
  void Web_CallMusic(std::string call, std::string* result) override;

  // IUserDataObserver:
  void OnLogin() override;
  void OnLogout() override;
  // IConfigDataObserver:
  void OnConfigChanged(std::string section, std::string key) override;
  // IChargeDataObserver:
  void OnChargeInfoReady() override;
  void OnChargeInfoChanged() override;

  // Takes the request to serve, before the dialog is shown.
  virtual void Serve(DownloadRequest request, CDownloadChannel* channel);
  const DownloadRequest& request() const { return m_Request; }

  CDownloadChannel* m_pChannel = nullptr;
  int m_nDownSongType = kQualityHigh;

 protected:
  using ParsedSongs = std::vector<std::unique_ptr<CSongInfoBase>>;

  LRESULT OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;
  LRESULT OnDestroy(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;

  // What each dialog kind does its own way.
  virtual void RequestSongResources() = 0;
  virtual void StoreWindowInChannel(HWND hwnd) = 0;
  virtual CDialogPageFolder& PageFolder() = 0;
  virtual std::string GetPageFile() const = 0;
  virtual void OnSongResReady(WPARAM wparam) = 0;
  virtual std::string BuildMusicList() = 0;
  virtual void DownloadSongs(const CDownloadQuery& query) = 0;
  virtual void DownloadSongsToPhone(const CDownloadQuery& query) = 0;
  // "DPay?" or "DPay".
  virtual const char* GetPayCallPrefix() const { return "DPay?"; }
  // A call of the dialog's own, tried after "DShowVIPGuide"; true when taken.
  virtual bool HandleOwnCall(const std::string& call) { return false; }
  // Set-up after the skin is loaded, before the page view is made.
  virtual void OnSkinReady() {}
  virtual void LogSetUp(const char* text) {}

  // The page items "s1".."sN" of a download call in order, N up to "n".
  static std::vector<PageSongItem> ParseSongItems(const CDownloadQuery& query);
  static std::vector<CSongInfoBase*> RawSongs(const ParsedSongs& songs);
  // Takes the folder of "pos" into m_strSavePath.
  void ReadSavePath(const CDownloadQuery& query);
  bool ValidateSavePathNow();
  // A download of `songs` to the chosen folder, for this dialog's request.
  DownloadCommit CommitOf(std::vector<CSongInfoBase*> songs) const;
  // The end of a download to the phone, once its checks passed; closes.
  void HandToPhone(const std::vector<CSongInfoBase*>& songs, int level, bool report_charges);
  void PostClose();
  static std::string DefaultSongPath();

  DownloadRequest m_Request;
  CHorizontalLayoutUI* m_pDownloadInfo = nullptr;
  HtmlViewPtr m_pDownloadPage;
  std::string m_strShowUrl;
  std::vector<std::string> m_vecPosition;
  std::string m_strSavePath;

 private:
  friend class WebDownloadDialogTestApi;

  void OnInitDialog();
  void CreatePageView(const RECT& rect);
  void RegisterObservers();
  void UnregisterObservers();
  void CallPage(const std::string& function, const std::string& argument);
  // The calls before and after the dialog's own ones; true when taken.
  bool HandleDownloadCall(const std::string& call, std::string& answer);
  bool HandleAccountCall(const std::string& call, std::string& answer);
  void SelectSavePosition();
  std::string HandleHqConfig(const CDownloadQuery& query);
  void HandlePay(const std::string& call);
  std::string PhoneStatus();
  void ShowLogin(const std::string& call);

  bool m_bObserving = false;
  // The folder picked last and the shortened text the page shows for it, so
  // that the page's "pos" maps back to the folder itself.
  std::string m_strPickedFolder;
  std::string m_strPickedDisplay;
  CControlHandlers routes_;
};
