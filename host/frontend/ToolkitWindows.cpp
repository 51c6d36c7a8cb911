/*
 * Leads from window handles to toolkit objects and works out which windows get no input. Handles
 * are resolved with CWindowWnd::FromHandle and a dynamic_cast, so a window of another type simply
 * yields null. Nothing is cached: each call looks at the windows as they are now.
 */
#include "ToolkitWindows.h"

#include "frame/MainFrame.h"
#include "os/Window.h"
#include "ui/Container.h"
#include "ui/JxBaseDialog.h"
#include "ui/List.h"

namespace frontend {

namespace {

// Rows of lists are not searched: only lists hold cell editors.
CListUI* FindOpenEditorUnder(CControlUI* control) {
  // A hidden control ends the search for its whole subtree.
  if (!control || !control->IsVisible()) return nullptr;
  if (auto* list = ui::ControlAs<CListUI>(control)) {
    return list->GetItemEditor()->IsOpen() ? list : nullptr;
  }
  auto* container = ui::ControlAs<CContainerUI>(control);
  if (!container) return nullptr;
  for (int i = 0; i < container->GetCount(); ++i) {
    // Depth first in child order; the first open editor wins.
    if (CListUI* list = FindOpenEditorUnder(container->GetItemAt(i))) return list;
  }
  return nullptr;
}

}  // namespace

CListUI* FindOpenCellEditor(CPaintManagerUI* manager) {
  return manager ? FindOpenEditorUnder(manager->GetRoot()) : nullptr;
}

CPaintManagerUI* PaintManagerOf(HWND hwnd) {
  CWindowWnd* window = CWindowWnd::FromHandle(hwnd);
  // A null window makes both casts null and falls through to the end.
  if (auto* dialog = dynamic_cast<CJxBaseDialog*>(window)) return &dialog->GetPaintManager();
  if (auto* frame = dynamic_cast<CMainFrame*>(window)) return &frame->paint_manager();
  return nullptr;
}

std::set<HWND> BlockedWindows(MenusBlock menus) {
  std::set<HWND> blocked;
  const std::vector<HWND> windows = ListWindows();
  for (HWND hwnd : windows) {
    const std::string class_name = GetWindowClassName(hwnd);
    const bool prompt = class_name == kPromptWindowClass ||
                        (menus == MenusBlock::kYes && class_name == kMenuWindowClass);
    auto* dialog = dynamic_cast<CJxBaseDialog*>(CWindowWnd::FromHandle(hwnd));
    if (!prompt && !(dialog && dialog->IsBlockingOwner())) continue;
    HWND owner = GetOwnerWindow(hwnd);
    // Blocks the other prompts too, but never itself.
    if (prompt && !owner) {
      for (HWND other : windows) {
        if (other != hwnd) blocked.insert(other);
      }
      continue;
    }
    // If C is owned by B and B by A, a modal C blocks B and A, not itself. The walk stops at a
    // window already in the set.
    for (; owner && !blocked.count(owner); owner = GetOwnerWindow(owner)) blocked.insert(owner);
  }
  return blocked;
}

}  // namespace frontend
