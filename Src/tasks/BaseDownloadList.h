// The common base of the channel's web-backed panels and of its two task
// lists. It owns the page view laid over a named control of the main window,
// builds the page address, shows and hides the page with its controls,
// answers the page's calls and follows the page messages (ids 36 to 40) that
// the channel and the pages send each other. For the task lists it also links
// the panel to its list of the download module.
#pragma once

#include <string>
#include <vector>

#include "IDownloadDataObserver.h"
#include "IInterProcessHtmlView.h"
#include "IWebAction.h"
#include "WinDefs.h"

class CControlUI;
class CListUI;
class CSongInfoBase;

// Page folder + "\" + file.
std::string GetPagePath(const std::string& file);
// Page folder + "\" + file + query + GetPageUrlParams().
std::string BuildPageUrl(const std::string& file, const std::string& query);
// "&ver=<version>&id=<user id>", computed on first use and kept for the process.
std::string GetPageUrlParams();

// Bytes of the song's local file; 0 without one.
int GetSongFileSize(CSongInfoBase* song);

class CBaseDownloadList : public IWebAction, public IDownloadDataObserver {
 public:
  explicit CBaseDownloadList(const std::string& list_name);
  CBaseDownloadList(const CBaseDownloadList&) = delete;
  CBaseDownloadList& operator=(const CBaseDownloadList&) = delete;
  ~CBaseDownloadList() override;

  // IWebAction:
  void Web_CallMusic(std::string call, std::string* result) override;
  void Web_LoadError(std::string url) override;
  void Web_Reload(int value) override;

  virtual void RefreshPanel() {}
  virtual void UpdatePhoneMarks(const std::vector<int>& rows, bool mark) {}
  virtual std::string GetPageUrl() { return {}; }
  virtual std::string GetContainerName() { return {}; }
  virtual std::string GetPanelName() { return {}; }
  virtual std::string GetTabPageName() { return {}; }
  virtual bool IsPageSelected() { return false; }
  virtual CListUI* GetListUI() = 0;

  void CreateDownloadPage();
  void ShowPage(bool show);
  void SyncViewPos();
  void NavigatePage();

  int GetListSongCount();
  CSongInfoBase* GetSongAt(int index);
  void RebuildListItems();
  int GetColumnLeft(int column);
  int GetColumnWidth(int column);

  // IDownloadDataObserver:
  void OnPageRefresh(const std::string& page) override;
  void OnPageLayout(const std::string& page) override;

 protected:
  // What the web panels do on messages 38, 39 and 40; the task lists ignore them.
  void ReloadPageNamed(const std::string& name);
  void CreatePageNamed(const std::string& name);
  void ShowPageNamed(const std::string& name, bool show);

  std::string listName;
  CControlUI* container = nullptr;
  CControlUI* panel = nullptr;
  HtmlViewPtr htmlView;
  RECT viewRect;
  bool pageShown = false;

 private:
  friend class BaseDownloadListTestApi;

  // Loads the page when online, else reports the failure to itself.
  void LoadPage();
  void LogUsage(const std::string& call);
};
