// The page of finished downloads (the download module's list "已下载"). Like
// the downloading list it holds no data: rows are drawn from the task at
// their index, and every action is a call on a host module. It plays songs,
// adds them to play lists, opens their folder, deletes them from the list or
// from disk, downloads them again and copies them to a phone, with a
// check-box column while a phone is connected. It switches the right-hand
// area between itself and the empty-state page. Created and deleted by the
// channel.
#pragma once

#include <string>
#include <vector>

#include "tasks/BaseDownloadList.h"
#include "ILocalMusicDataObserver.h"
#include "common/NotifyRoutes.h"
#include "jxmodandroid/IAndroidMgrDataObserver.h"
#include "ui/UIDefs.h"

class CButtonUI;
class CListHeaderUI;
class CMenuUI;
class COptionUI;
class CPaintManagerUI;

class CRecentDownedList : public IListRenderCallbackUI,
                          public IListEventCallbackUI,
                          public ILocalMusicDataObserver,
                          public IAndroidMgrDataObserver,
                          public CBaseDownloadList {
 public:
  CRecentDownedList();
  ~CRecentDownedList() override;

  // Selects the list page or the empty-state page, and has the empty-state
  // page made and loaded when it is chosen while online.
  void SwitchPage();

  // IListRenderCallbackUI:
  void DrawItem(ICanvas& canvas, const RECT& row, CListElementUI* item) override;

  // IListEventCallbackUI:
  void OnItemEvent(CListElementUI* item, const TEventUI& event) override;
  std::string GetItemToolTip(CListElementUI* item, POINT point) override;

  // CBaseDownloadList:
  void RefreshPanel() override;
  void UpdatePhoneMarks(const std::vector<int>& rows, bool mark) override;
  CListUI* GetListUI() override { return listUI; }

  // IDownloadDataObserver:
  void OnShowList(const std::string& name) override;
  void OnListItemChanged(const std::string& list, int a, int b) override;
  void OnTaskInserted(const std::string& list, int a, int b, const std::string& text) override;
  void OnTasksDeleted(const std::string& list, const Rows& rows) override;
  void OnTasksSelect(const std::string& list, const Rows& rows) override;
  void OnTasksMoved(const std::string& from, const Rows& rows, const std::string& to,
                    int value) override;

  // ILocalMusicDataObserver:
  void OnShowLocalList(CSongListBase* list) override;

  // IAndroidMgrDataObserver:
  void OnPhoneStatusChanged(int status) override;
  void OnPhoneSongsState(const std::string& text, const Keys& keys, int value) override;
  void OnPhoneSongsExist(const std::string& text, const Keys& keys) override;
  void OnPhoneDisconnect() override;
  void OnPhoneSelectionClear() override;
  void OnPhoneCheckBoxShow(bool show) override;
  void OnPhoneConnectChanged(bool connected) override;

 private:
  void InitToolbar();
  void InitList();

  std::vector<int> SelectedRows() const;
  std::vector<int> AllRows();
  std::vector<CSongInfoBase*> SongsAt(const std::vector<int>& rows);
  // The task list "已下载", or null.
  CSongListBase* TaskList();

  void UpdateNavText();
  // Rows rebuilt from the module, their check marks from the songs.
  void RebuildRows();
  void RebuildRowsForInsert(int first);
  void SyncCheckMarks();
  void ShowCheckColumn(bool show);
  void ClearCheckMarks();

  void ShowMenu(const TNotifyUI& msg);
  // The header check box ticks or clears every row.
  void CheckAllRows(bool checked);
  void EnableMenu(CMenuUI& menu, const std::vector<int>& rows);
  void RunCommand(int id);
  void RemoveFromList(const std::vector<int>& rows);
  void DeleteFiles(const std::vector<int>& rows);

  CPaintManagerUI* paintManager = nullptr;
  CListUI* listUI = nullptr;
  CListHeaderUI* header = nullptr;
  COptionUI* navOption = nullptr;
  CButtonUI* playAllButton = nullptr;
  CButtonUI* deleteAllButton = nullptr;
  int rowIndent = 10;
  // The name of the row being drawn.
  std::string rowText;
  CNotifyRoutes routes;
};
