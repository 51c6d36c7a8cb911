// The list control.
//
// OVERVIEW
// A list has a header whose items are its columns, and rows of
// CListElementUI that carry no data: an IListRenderCallbackUI draws each
// row from its index, and only the rows in view are ever laid out or drawn.
// Rows have one height ("itemheight"); the scroll position is in pixels.
//
// Selection is a list of indices in the order they were selected, with a
// flag per row beside it so that painting asks "is this row selected" in
// constant time; a check-box column keeps one checked flag per row and a
// header check. Rows are found by index, never by name, so that a name
// lookup costs the same whatever the number of rows.
// Pointer and key events on rows go to an IListEventCallbackUI; the list
// itself selects on presses and sends "itemselect", "menu" (right press,
// ptMouse in list coordinates), "itemcheck" (wParam checked, lParam row) and
// "itemeditorkillfocus".
//
// Repainting one row invalidates only that row's rectangle, so a progress
// message costs the same whatever the number of rows.
#pragma once

#include <memory>
#include <vector>

#include "ui/Container.h"
#include "ui/ListItemEditor.h"

class CListHeaderUI;
class CListElementUI;

class CListUI : public CContainerUI {
 public:
  CListUI();
  ~CListUI() override;

  std::string GetClass() const override { return "List"; }

  static constexpr char kInterfaceName[] = "List";
  void* GetInterface(const std::string& name) override;

  CListHeaderUI* GetHeader() const { return header_; }
  // Columns from the header items' rectangles.
  const TListInfoUI* GetListInfo();
  // The header tells its list when its items were laid out again.
  void OnHeaderLaidOut() { columns_stale_ = true; }

  // Rows are the container's items (CListElementUI, added with Add).
  // Replaces the header, deleting the one it had; returns the new one.
  CListHeaderUI* SetHeader(std::unique_ptr<CListHeaderUI> header);
  bool Remove(CControlUI* control) override;
  void RemoveAll() override;
  // Removes and deletes the last row.
  void RemoveLast();
  // Removes and deletes the rows from `first` to the end in one pass.
  void RemoveRowsFrom(int first);
  // Leaves `count` rows with no selection, checks, hot row or open editor,
  // as RemoveAll and `count` Adds would, but keeps the rows it can: rows
  // carry no data, so a rebuild costs what the count changed by.
  void ResetRows(int count);

  void SetListRenderCallback(IListRenderCallbackUI* callback) { render_ = callback; }
  IListRenderCallbackUI* GetListRenderCallback() const { return render_; }
  void SetListEventCallback(IListEventCallbackUI* callback) { events_ = callback; }
  IListEventCallbackUI* GetListEventCallback() const { return events_; }

  void SetItemHeight(int height) { item_height_ = height; }
  int GetItemHeight() const { return item_height_; }
  RECT GetItemRect(int index) const;
  // Row and column under a point (window coordinates); -1 when none.
  int HitTestRow(POINT point) const;
  int HitTestColumn(POINT point);

  // Selection.
  void SetMultiSelect(bool multi) { multi_select_ = multi; }
  bool IsMultiSelect() const { return multi_select_; }
  int GetCurSel() const;
  const std::vector<int>& GetSelectedIndices() const { return selected_; }
  bool IsSelected(int index) const;
  // Replaces the selection by one row; sends "itemselect" when told.
  bool SelectItem(int index, bool send_notify = true);
  // Adds a row to the selection (multi-selection only).
  bool SelectMultiItem(int index, bool send_notify = true);
  void SetSelectedIndices(const std::vector<int>& indices, bool send_notify = false);
  void UnSelectAllItems();

  int GetHotIndex() const { return hot_; }
  void SetHotIndex(int index);

  // Check-box column.
  void SetShowCheckBox(bool show);
  bool IsShowCheckBox() const { return show_check_; }
  void SetItemCheck(int index, bool checked);
  bool GetItemCheck(int index) const;
  void SetAllItemsCheck(bool checked);
  // What a click on a row's check box does: toggles and sends "itemcheck".
  void ClickItemCheck(int index);
  void SetHeaderCheck(bool checked);
  bool GetHeaderCheck() const;
  void SetHeaderCheckVisible(bool visible);

  void SetSelectedItemBkColor(DWORD argb) { selected_bk_ = argb; }
  DWORD GetSelectedItemBkColor() const { return selected_bk_; }
  void SetHotItemBkColor(DWORD argb) { hot_bk_ = argb; }
  DWORD GetHotItemBkColor() const { return hot_bk_; }
  void SetItemTextColor(DWORD argb) { info_.dwTextColor = argb; }
  void SetSelectedItemTextColor(DWORD argb) { info_.dwSelectedTextColor = argb; }
  void SetAcceptDrop(bool accept) { accept_drop_ = accept; }
  bool IsAcceptDrop() const { return accept_drop_; }

  // Scrolling.
  int GetScrollPos() const { return scroll_; }
  void SetScrollPos(int pixels);
  void EnsureVisible(int index);
  // First and one-past-last row in view.
  std::pair<int, int> GetVisibleRange() const;

  // Repaints one row (only its rectangle, when it is in view) and records
  // the row; the record keeps the latest rows only.
  void InvalidateItem(int index);

  CListItemEditorUI* GetItemEditor() { return &editor_; }

  // Routes a row event: the callback's before-hook, the list's own handling
  // (selection on presses, "menu" on right press), then the callback.
  void FireItemEvent(int index, TEventUI event);
  std::string GetItemToolTip(int index, POINT point);

  // Where the check box of a row sits.
  RECT GetItemCheckRect(int index) const;

  bool Detach(CControlUI* control) override;
  void SetAttribute(const std::string& name, const std::string& value) override;
  void SetManager(CPaintManagerUI* manager) override;
  CControlUI* FindControlAt(POINT point) override;
  CControlUI* FindControl(const std::string& name) override;

  static constexpr char kCheckImage[] = "list_check_normal.png";
  static constexpr char kCheckedImage[] = "list_check_selected.png";

 protected:
  // A header (as the skin gives it among the list's children) goes to
  // SetHeader; any other control than a row (CListElementUI) is refused.
  CControlUI* Insert(std::unique_ptr<CControlUI> control, int index) override;
  // The header and the rows in view.
  void LayoutChildren() override;
  // The header, then the rows in view, then the open item editor.
  void PaintChildren(ICanvas& canvas) override;

 private:
  friend class ListTestApi;

  RECT BodyRect() const;
  int HeaderHeight() const;
  int MaxScroll() const;
  void LayoutRow(int index);
  void LayoutVisibleRows();
  // Repaints a row without recording it.
  void InvalidateRow(int index);
  // Takes row `index` out of the rows and the per-row state.
  CControlUI* TakeRow(int index);
  // Brings the scroll position, the rows in view and the editor in line
  // after rows went away.
  void AfterRowsRemoved();
  void AdoptRow(CListElementUI* row, int index);
  void ClearSelectionFlags();
  void PaintRow(ICanvas& canvas, int index);

  CListHeaderUI* header_ = nullptr;
  IListRenderCallbackUI* render_ = nullptr;
  IListEventCallbackUI* events_ = nullptr;
  TListInfoUI info_;
  // What `info_` was computed from.
  bool columns_stale_ = true;
  RECT info_body_;
  int item_height_ = 45;
  int header_height_ = 26;
  bool multi_select_ = false;
  std::vector<int> selected_;
  std::vector<bool> is_selected_;
  int hot_ = -1;
  bool show_check_ = false;
  std::vector<bool> checked_;
  DWORD selected_bk_ = 0;
  DWORD hot_bk_ = 0;
  bool accept_drop_ = false;
  int scroll_ = 0;
  std::vector<int> invalidated_rows_;
  CListItemEditorUI editor_{this};
};
