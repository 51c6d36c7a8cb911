// The narrow list at the side of the local music page: one row per group of
// the library (a folder or an artist), the children of the local music
// module's root list. Pressing a row makes its group the module's current
// list, which the song table then shows; the context menu acts on that
// group, and artist groups are renamed in place. The channel creates one.
#pragma once

#include <string>

#include "IDownloadDataObserver.h"
#include "ILocalMusicDataObserver.h"
#include "common/NotifyRoutes.h"
#include "ui/UIDefs.h"

class CListUI;
class CPaintManagerUI;
class CSongListBase;

class CLocalArrangeList : public IListRenderCallbackUI,
                          public IListEventCallbackUI,
                          public IDownloadDataObserver,
                          public ILocalMusicDataObserver {
 public:
  CLocalArrangeList();
  CLocalArrangeList(const CLocalArrangeList&) = delete;
  CLocalArrangeList& operator=(const CLocalArrangeList&) = delete;
  ~CLocalArrangeList() override;

  // IListRenderCallbackUI:
  void DrawItem(ICanvas& canvas, const RECT& row, CListElementUI* item) override;

  // IListEventCallbackUI:
  void OnItemEventBefore(CListElementUI* item, const TEventUI& event) override;
  void OnItemEvent(CListElementUI* item, const TEventUI& event) override;
  std::string GetItemToolTip(CListElementUI* item, POINT point) override;

  // IDownloadDataObserver:
  void OnShowList(const std::string& name) override;

  // ILocalMusicDataObserver:
  void OnLocalListCreated(CSongListBase* list) override;
  void OnShowLocalList(CSongListBase* list) override;
  void OnLocalListRemoved(CSongListBase* list) override;
  void OnLocalListChanged(const std::string& text) override;
  void OnLocalListReload() override;
  void OnLocalViewChanged(int code) override;
  void OnScanStart() override;
  void OnScanAdded(int count) override;
  void OnRecognizeFinish(int reason, int count) override;
  void OnLocalMusicLoaded() override;

 private:
  enum class RemoveMode { kFromList, kFromDisk };

  void FillList();
  // The group of a row, or null.
  CSongListBase* GroupAt(int row) const;
  void ShowIfHidden();
  void ClearSelection();
  void ShowContextMenu(POINT point);
  void RunCommand(int id, CSongListBase* group);
  void RemoveCurGroup(RemoveMode mode);
  void StartRename();
  void CommitRename();

  CPaintManagerUI* m_pPaintManager = nullptr;
  CListUI* m_pList = nullptr;
  int m_nHotRow = -1;
  // The text of the row being drawn.
  std::string m_strRowText;
  CNotifyRoutes routes;
};
