/*
 * Shows a combo's items in a popup list while the combo remains the source of the texts and the
 * selection. Open works out the place and creates the window, and OnCreate fills it with one blank
 * row per item, whose text DrawItem fetches from the combo at each paint. Presses and arrow keys
 * go back to the combo, and the list then copies the result. Rows and items are matched by index
 * alone.
 */
#include "ui/ComboWnd.h"

#include <algorithm>
#include <memory>

#include "os/Window.h"
#include "ui/Canvas.h"
#include "ui/Combo.h"
#include "ui/LayoutMath.h"
#include "ui/List.h"
#include "ui/ListElement.h"
#include "ui/ListHeader.h"
#include "ui/VerticalLayout.h"

namespace {

constexpr DWORD kBorderColor = 0xFF7A7A7A;
constexpr DWORD kBackColor = 0xFFFFFFFF;
constexpr DWORD kSelectedBackColor = 0xFF2B7CD3;
constexpr DWORD kHotBackColor = 0xFFE5F1FB;
constexpr DWORD kTextColor = 0xFF000000;
constexpr DWORD kSelectedTextColor = 0xFFFFFFFF;
constexpr int kBorder = 1;
constexpr int kTextIndent = 4;
constexpr UINT kTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

}  // namespace

CComboWnd::CComboWnd(CComboUI* owner) : owner_(owner) {}

CComboWnd::~CComboWnd() = default;

bool CComboWnd::Open() {
  CPaintManagerUI* manager = owner_->GetManager();
  HWND owner_window = manager ? manager->GetPaintWindow() : nullptr;
  // PlaceUnderOwner uses the manager without a check, so this test has to come first.
  if (!IsWindow(owner_window)) return false;
  const RECT place = PlaceUnderOwner();
  if (!Create(owner_window, "", 0, 0, place.left, place.top, RectWidth(place),
              RectHeight(place))) {
    return false;
  }
  ShowWindow(true);
  return true;
}

bool CComboWnd::IsOpen() const { return hwnd_ && IsWindow(hwnd_); }

void CComboWnd::CloseDropDown() {
  if (!IsOpen()) return;
  // Read while the handle still exists; once the window is destroyed its owner can no longer be
  // asked for.
  HWND owner_window = GetOwnerWindow(hwnd_);
  // The keys go back to the combo's window, not to nowhere.
  if (GetActiveWindow() == hwnd_ && IsWindow(owner_window)) SetActiveWindow(owner_window);
  DestroyWindow(hwnd_);
}

RECT CComboWnd::PlaceUnderOwner() const {
  RECT window{};
  GetWindowRect(owner_->GetManager()->GetPaintWindow(), &window);
  // The combo's rectangle is relative to its window, so the window's origin turns it into screen
  // coordinates.
  const RECT combo = ui::OffsetRect(owner_->GetPos(), window.left, window.top);
  // Three items give 3 * 20 + 2 = 62 pixels; eight or more give 162, and the rest is reached by
  // scrolling.
  const int rows = std::clamp(owner_->GetItemCount(), 1, kMaxVisibleItems);
  const int height = rows * kItemHeight + 2 * kBorder;
  const RECT work = GetWorkArea();
  int top = combo.bottom;
  // Goes above only when it fits there, otherwise it stays below even if cut off. With a work area
  // of 0 to 1000 and a combo at 940 to 960, 162 pixels would end at 1122, so the top becomes 940 -
  // 162 = 778.
  if (ui::AddClamped(top, height) > work.bottom && ui::SubClamped(combo.top, height) >= work.top) {
    top = ui::SubClamped(combo.top, height);
  }
  return RECT{combo.left, top, ui::AddClamped(combo.left, std::max(RectWidth(combo), 1)),
              ui::AddClamped(top, height)};
}

LRESULT CComboWnd::OnCreate(UINT message, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  m_PaintManager.Init(hwnd_);
  m_PaintManager.AddNotifier(this);
  RECT window{};
  GetWindowRect(hwnd_, &window);
  m_PaintManager.SetClientSize(SIZE{RectWidth(window), RectHeight(window)});

  auto root = std::make_unique<CVerticalLayoutUI>();
  root->SetBkColor(kBorderColor);
  root->SetInset(RECT{kBorder, kBorder, kBorder, kBorder});
  auto list = std::make_unique<CListUI>();
  list->GetHeader()->SetVisible(false);
  list->SetItemHeight(kItemHeight);
  list->SetBkColor(kBackColor);
  list->SetSelectedItemBkColor(kSelectedBackColor);
  list->SetHotItemBkColor(kHotBackColor);
  list->SetFont(owner_->GetFont());
  list->SetListRenderCallback(this);
  list->SetListEventCallback(this);
  // The rows must be as many as the items and in the same order, as DrawItem and OnItemEvent use a
  // row's index as the item's.
  for (int i = 0; i < owner_->GetItemCount(); ++i) list->Add(std::make_unique<CListElementUI>());
  list_ = root->Add(std::move(list));
  m_PaintManager.AttachRoot(root.release());
  const int selected = owner_->GetCurSel();
  if (selected >= 0) {
    list_->SelectItem(selected, false);
    list_->EnsureVisible(selected);
  }
  return 0;
}

void CComboWnd::DrawItem(ICanvas& canvas, const RECT& row, CListElementUI* item) {
  const int index = list_->GetItemIndex(item);
  const RECT text = ui::DeflateRect(row, RECT{kTextIndent, 0, kTextIndent, 0});
  canvas.DrawText(owner_->GetItemText(index), text, owner_->GetFont(),
                  list_->IsSelected(index) ? kSelectedTextColor : kTextColor, kTextFormat);
}

void CComboWnd::OnItemEvent(CListElementUI* item, const TEventUI& event) {
  if (event.Type != UIEVENT_BUTTONDOWN) return;
  // The index and the owner are taken before closing, and the selection is made after it, so a
  // handler of "itemselect" finds the drop-down already closed.
  const int index = list_->GetItemIndex(item);
  CComboUI* owner = owner_;
  CloseDropDown();
  // Last: a handler of the selection may delete the combo, and this with it.
  owner->SelectItem(index);
}

void CComboWnd::Step(int delta) {
  // The combo moves first and sends "itemselect"; the list then follows whatever index the combo
  // ended on.
  owner_->Step(delta);
  const int selected = owner_->GetCurSel();
  if (selected < 0) return;
  list_->SelectItem(selected, false);
  list_->EnsureVisible(selected);
}

LRESULT CComboWnd::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_KEYDOWN) {
    const int key = static_cast<int>(wparam);
    // Both keys only close. The arrows have already changed the combo's selection, so Escape does
    // not bring the earlier one back.
    if (key == VK_ESCAPE || key == VK_RETURN) {
      CloseDropDown();
      return 0;
    }
    if (key == VK_UP || key == VK_DOWN) {
      Step(key == VK_UP ? -1 : 1);
      return 0;
    }
  }
  return CJxBaseDialog::HandleMessage(message, wparam, lparam);
}
