// The page of running, waiting, paused and failed download tasks (the
// download module's list "正在下载"). It holds no task data: each row is drawn
// from the task at its index when it comes into view, and every action is a
// call on the download module. It also keeps the toolbar, the context menu,
// the VIP acceleration link, and switches the right-hand area between itself
// and the empty-state page. Created and deleted by the channel.
#pragma once

#include <string>
#include <vector>

#include "tasks/BaseDownloadList.h"
#include "ILocalMusicDataObserver.h"
#include "IVIPDataObserver.h"
#include "JxModSynlist/ICheckNetObserver.h"
#include "common/NotifyRoutes.h"
#include "ui/UIDefs.h"

class CButtonUI;
class CListHeaderUI;
class COptionUI;
class CPaintManagerUI;

class CDownloadingList : public IListRenderCallbackUI,
                         public IListEventCallbackUI,
                         public IVIPDataObserver,
                         public ILocalMusicDataObserver,
                         public CBaseDownloadList,
                         public ICheckNetConnectObserver {
 public:
  // Per-row buttons of the last column.
  enum RowButton { kNoButton = 0, kStartPauseButton = 1, kDeleteButton = 2 };

  CDownloadingList();
  ~CDownloadingList() override;

  // IListRenderCallbackUI:
  void DrawItem(ICanvas& canvas, const RECT& row, CListElementUI* item) override;

  // IListEventCallbackUI:
  void OnItemEvent(CListElementUI* item, const TEventUI& event) override;
  std::string GetItemToolTip(CListElementUI* item, POINT point) override;

  // CBaseDownloadList:
  void RefreshPanel() override;
  CListUI* GetListUI() override { return listUI; }

  // IDownloadDataObserver:
  void OnShowList(const std::string& name) override;
  void OnListItemChanged(const std::string& list, int a, int b) override;
  void OnTaskInserted(const std::string& list, int a, int b, const std::string& text) override;
  void OnTasksDeleted(const std::string& list, const Rows& rows) override;
  void OnTasksSelect(const std::string& list, const Rows& rows) override;
  void OnTaskStateChanged(const std::string& list, int row) override;
  void OnTaskProgress(const std::string& list, int row, int a, int b, int c) override;
  void OnTasksStateChanged(const std::string& list, const Rows& rows) override;
  void OnTaskError(const std::string& list, int row, int code) override;
  void OnTasksUpdated(const std::string& list, const Rows& rows) override;
  void OnTasksMoved(const std::string& from, const Rows& rows, const std::string& to,
                    int value) override;

  // ILocalMusicDataObserver:
  void OnShowLocalList(CSongListBase* list) override;

  // IVIPDataObserver:
  void OnVipInfoChanged() override;
  void OnVipAccelerateChanged(bool on) override;

  // ICheckNetConnectObserver:
  void OnNetCheckResult(bool connected) override;

  // The button of row `index` under `point` (window coordinates).
  int HitTestButton(int index, POINT point);

 private:
  friend class DownloadingListTestApi;

  void FindToolbar();
  void SetUpList();
  void ShowContextMenu(const TNotifyUI& msg);
  void RunMenuCommand(int command);
  void DoRowButton(int row, int button);
  void DoAccelerate(int row);
  void OnTaskListChanged(const std::string& page_to_leave);
  void UpdateNavText();
  void RepaintRows(const Rows& rows);
  void RepaintRow(int row);
  void Repaint();
  std::vector<int> AllRows();
  std::vector<int> SelectedRows();
  CSongInfoBase* TaskAt(int row);
  RECT ButtonRect(int button, int row_top);
  void DrawButtons(ICanvas& canvas, const RECT& row, int index, int state);
  void DrawLink(ICanvas& canvas, const RECT& row);

  CPaintManagerUI* paintManager = nullptr;
  CListUI* listUI = nullptr;
  CListHeaderUI* header = nullptr;
  int pressedButton = kNoButton;
  int pressedRow = -1;
  int hotRow = -1;
  int hotButton = kNoButton;
  RECT linkRect;
  COptionUI* navOption = nullptr;
  std::string accelerateLabel;
  // The name of the row being drawn.
  std::string rowText;
  bool restartMark = false;
  CNotifyRoutes routes;
};
