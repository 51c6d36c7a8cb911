// What the channel's lists share besides their look (ListColumns.h): the
// rows they hand to the data modules, where a menu opens on screen, the
// phone manager's state that shows their check-box column, and the text of
// their navigation option.
#pragma once

#include <string>
#include <vector>

#include "WinDefs.h"

class CListUI;
class IAndroidMgrData;

namespace list_helpers {

// The phone manager's state while a phone is connected and idle.
inline constexpr int kPhoneConnected = 1;

// Rows 0 .. count-1 (none for a count below one).
std::vector<int> AllRows(int count);
// The list's selected rows in the order they were selected; none without a list.
std::vector<int> SelectedRows(const CListUI* list);
// `point` in `window`'s coordinates as a screen point; unchanged when the
// window is gone.
POINT ToScreen(HWND window, POINT point);
// The phone manager, or null.
IAndroidMgrData* Phone();
bool IsPhoneConnected(IAndroidMgrData* phone);
// "<title>(<count>)", or the title alone for an empty list.
std::string NavText(const std::string& title, int count);

}  // namespace list_helpers
