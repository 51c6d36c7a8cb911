/*
 * Answers with a null window handle, which callers must expect.
 */
#include "SimpleUiPlayList.h"

namespace modules {

HWND SimpleUiPlayList::GetPlayListWnd() { return nullptr; }

}  // namespace modules
