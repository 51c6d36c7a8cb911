// The song table of the local library ("localmusicList"): one row per song
// of the list that the local music module currently shows. It keeps no songs
// of its own; rows are drawn from the module's list at their index. It sorts,
// offers the context menu, edits title, artist and album in place, gives
// drag data, and shows the phone-copy check marks while a phone is attached.
// The channel creates it with the local music pages.
#pragma once

#include <string>
#include <vector>

#include "ILocalMusicDataObserver.h"
#include "common/NotifyRoutes.h"
#include "jxmodandroid/IAndroidMgrDataObserver.h"
#include "ui/UIDefs.h"

class CListHeaderUI;
class CListUI;
class CPaintManagerUI;
class CSongInfoBase;
class CSongListBase;
class CMenuUI;

class CLocalMusicList : public IListRenderCallbackUI,
                        public IListEventCallbackUI,
                        public ILocalMusicDataObserver,
                        public IAndroidMgrDataObserver {
 public:
  CLocalMusicList();
  CLocalMusicList(const CLocalMusicList&) = delete;
  CLocalMusicList& operator=(const CLocalMusicList&) = delete;
  ~CLocalMusicList() override;

  // The text of a local file's format code ("" for unknown codes).
  static std::string FormatName(int code);

  // IListRenderCallbackUI:
  void DrawItem(ICanvas& canvas, const RECT& row, CListElementUI* item) override;

  // IListEventCallbackUI:
  void OnItemEventBefore(CListElementUI* item, const TEventUI& event) override;
  void OnItemEvent(CListElementUI* item, const TEventUI& event) override;
  std::string GetItemToolTip(CListElementUI* item, POINT point) override;

  // The songs that a drag out of the list carries (the selected ones); true
  // allows the drag.
  bool GetDragData(std::vector<CSongInfoBase*>& songs);

  // ILocalMusicDataObserver:
  void OnShowLocalList(CSongListBase* list) override;
  void OnLocalSongChanged(int a, int b) override;
  void OnLocalListChanged(const std::string& text) override;
  void OnLocalListReload() override;
  void OnLocalSearchResult(CSongListBase* list, const std::string& keyword) override;
  void OnLocalViewChanged(int code) override;
  void OnScanStart() override;
  void OnScanAdded(int count) override;
  void OnRecognizeStart() override;
  void OnRecognizeCount(int count) override;
  void OnRecognizeFinish(int reason, int count) override;
  void OnLocalMusicLoaded() override;

  // IAndroidMgrDataObserver:
  void OnPhoneStatusChanged(int status) override;
  void OnPhoneSongsState(const std::string& text, const Keys& keys, int value) override;
  void OnPhoneSongsExist(const std::string& text, const Keys& keys) override;
  void OnPhoneDisconnect() override;
  void OnPhoneSelectionClear() override;
  void OnPhoneCheckBoxShow(bool show) override;
  void OnPhoneConnectChanged(bool connected) override;

 private:
  void InitList();
  void AddColumns();
  // Sorting and the header check box, wired once per header item.
  void RouteHeaderItems();
  void ShowCheckColumn(bool show);

  // The module's current list, or null.
  static CSongListBase* CurrentList();
  int GetRowCount() const;
  std::vector<int> SelectedRows() const;
  std::vector<CSongInfoBase*> SelectedSongs() const;
  int ColumnLeft(int column) const;
  int ColumnWidth(int column) const;

  void Refill();
  void Repaint();
  // Sets the header check when the check boxes show and `list` is all checked.
  void UpdateHeaderCheck(CSongListBase* list);

  void ShowMenu(const TNotifyUI& msg);
  void BuildMenu(CMenuUI& menu) const;
  void EnableMenu(CMenuUI& menu) const;
  void RunCommand(int id);
  void DeleteFiles();
  void StartEditCommand();

  // Phone-copy selection of rows.
  void SetPhoneSelection(const std::vector<int>& rows, bool checked);

  // In-place editing.
  void CommitEditor();
  void EndEditMode();
  void OpenEditor(int row, int column);
  void HandleLeftRelease(const TEventUI& event);

  CPaintManagerUI* paintManager = nullptr;
  CListUI* list = nullptr;
  CListHeaderUI* header = nullptr;
  CSongInfoBase* editSong = nullptr;
  int editColumn = -1;
  int clickedColumn = -1;
  // The name of the row being drawn.
  std::string rowText;
  CNotifyRoutes routes;
};
