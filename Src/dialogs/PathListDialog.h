// The drop-down list of recent save folders that the native download dialog
// opens under its folder edit box. Each row shows one folder of the download
// module's history; a click on a row hides the popup and tells the owner the
// row, whose last row stands for clearing the history.
#pragma once

#include <string>
#include <vector>

#include "ui/JxBaseDialog.h"
#include "ui/UIDefs.h"

class CDownSettingDialog;
class CListUI;

class CPathListDialog : public CJxBaseDialog,
                        public IListRenderCallbackUI,
                        public IListEventCallbackUI {
 public:
  static constexpr int kWidth = 324;
  static constexpr int kRowHeight = 34;

  CPathListDialog(CDownSettingDialog* owner, const std::vector<std::string>& history);
  ~CPathListDialog() override;

  std::string GetWindowClassName() const override { return "PathListDialog"; }
  std::string GetSkinStyle() override { return "PopWndWhite"; }

  // IListRenderCallbackUI:
  void DrawItem(ICanvas& canvas, const RECT& row, CListElementUI* item) override;
  // IListEventCallbackUI:
  void OnItemEvent(CListElementUI* item, const TEventUI& event) override;

 protected:
  LRESULT OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) override;

 private:
  friend class PathListDialogTestApi;

  CListUI* m_pPathList = nullptr;
  CDownSettingDialog* m_pOwner = nullptr;
  std::vector<std::string> m_vecPosition;
};
