// What the front end needs to know of the toolkit's top-level windows: the
// paint manager behind a handle, and which windows a modal run blocks.
#pragma once

#include <cstdint>
#include <set>

#include "WinDefs.h"

class CListUI;
class CPaintManagerUI;

namespace frontend {

// The class name of the hidden windows that stand for a question shown in
// the browser (message box, picker, menu) while its nested loop runs.
inline constexpr char kPromptWindowClass[] = "JxBrowserPrompt";
// The same for a popup menu: it takes the input but dims nothing.
inline constexpr char kMenuWindowClass[] = "JxBrowserMenu";

// Windows as the browser names them.
inline int WindowId(HWND hwnd) { return static_cast<int>(reinterpret_cast<std::uintptr_t>(hwnd)); }
inline HWND WindowFromId(int id) {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id > 0 ? id : 0));
}

// The paint manager of a toolkit window (main frame or dialog), or null.
CPaintManagerUI* PaintManagerOf(HWND hwnd);

// The list of the window whose cell editor is open, or null.
CListUI* FindOpenCellEditor(CPaintManagerUI* manager);

enum class MenusBlock { kYes, kNo };

// Windows whose input is dropped: the owners (and their owners) of every
// modal dialog and of every open prompt (menus when asked); a prompt without
// an owner blocks every other window.
std::set<HWND> BlockedWindows(MenusBlock menus = MenusBlock::kYes);

}  // namespace frontend
