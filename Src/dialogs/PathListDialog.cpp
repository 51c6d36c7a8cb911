/*
 * Shows a borderless choice of folders whose rows carry no text of their own. OnCreate sizes the
 * window and adds one blank row per entry of the history passed in; DrawItem then paints each row
 * by its index from the download module's current history. A click travels back to the owner as
 * that same index.
 */
#include "dialogs/PathListDialog.h"

#include <memory>

#include "dialogs/DownSettingDialog.h"
#include "channel/HostAccess.h"
#include "jxlib/JxPath.h"
#include "os/Window.h"
#include "ui/Canvas.h"
#include "ui/List.h"
#include "ui/ListElement.h"

namespace {

constexpr DWORD kSelectedRowColor = 0xFFF9EFDA;
constexpr DWORD kHotRowColor = 0xFFF7F2E7;
constexpr DWORD kFolderTextColor = 0xFF424242;
constexpr UINT kFolderTextFormat = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr int kTextInset = 10;

}  // namespace

CPathListDialog::CPathListDialog(CDownSettingDialog* owner,
                                 const std::vector<std::string>& history)
    : m_pOwner(owner), m_vecPosition(history) {
  SetSkinFile(GetJxCurrentDir() + "skin\\base\\PathListDialog.xml");
}

CPathListDialog::~CPathListDialog() = default;

LRESULT CPathListDialog::OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  LRESULT result = CJxBaseDialog::OnCreate(message, wparam, lparam, handled);
  if (result != 0) return result;
  m_PaintManager.SetLayered(true);
  m_pPathList = Find<CListUI>("PathList");
  if (m_pPathList) {
    m_pPathList->SetListRenderCallback(this);
    m_pPathList->SetListEventCallback(this);
    m_pPathList->SetSelectedItemBkColor(kSelectedRowColor);
    m_pPathList->SetHotItemBkColor(kHotRowColor);
    m_pPathList->SetItemHeight(kRowHeight);
  }
  // The height follows the number of entries: three rows of 34 give 102.
  ResizeClient(kWidth, kRowHeight * static_cast<int>(m_vecPosition.size()));
  SetWindowTopmost(hwnd_, true);
  if (!m_pPathList) return 0;
  // The elements only supply an index and an area to draw in; the text comes from DrawItem.
  for (std::size_t i = 0; i < m_vecPosition.size(); ++i) m_pPathList->Add(std::make_unique<CListElementUI>());
  return 0;
}

void CPathListDialog::DrawItem(ICanvas& canvas, const RECT& row, CListElementUI* item) {
  IDownloadData* download = host::Download();
  if (!download || !item) return;
  // The history may have changed since the popup opened; rows show it as it is now.
  std::vector<std::string> history;
  download->GetSavePathHistory(history);
  const int index = item->GetIndex();
  // If the history has shrunk since the rows were added, the surplus rows stay blank instead of
  // reading past its end.
  if (index < 0 || index >= static_cast<int>(history.size())) return;
  RECT text = row;
  text.left += kTextInset;
  text.right -= kTextInset;
  canvas.DrawText(history[index], text, "Default.FontName", kFolderTextColor, kFolderTextFormat);
}

void CPathListDialog::OnItemEvent(CListElementUI* item, const TEventUI& event) {
  // Acts on the release of the button, so pressing or hovering does not choose a row.
  if (!item || event.Type != UIEVENT_BUTTONUP) return;
  const int index = item->GetIndex();
  ::ShowWindow(hwnd_, false);
  // Called after the popup is hidden, with the row index and not the folder text, so the owner
  // must look the folder up.
  if (m_pOwner) m_pOwner->OnPathListChoose(index);
}
