/*
 * Small stateless helpers for the lists: row sets, screen positions, the phone module and
 * navigation captions, with plain fallbacks for missing or empty input.
 */
#include "common/ListHelpers.h"

#include "channel/HostAccess.h"
#include "jxlib/StringUtil.h"
#include "os/Window.h"
#include "ui/List.h"

namespace list_helpers {

std::vector<int> AllRows(int count) {
  std::vector<int> rows;
  for (int row = 0; row < count; ++row) rows.push_back(row);
  return rows;
}

std::vector<int> SelectedRows(const CListUI* list) {
  return list ? list->GetSelectedIndices() : std::vector<int>();
}

POINT ToScreen(HWND window, POINT point) {
  RECT origin;
  // GetWindowRect gives the outer frame, so `point` counts from the window's upper left corner and
  // not from its client area.
  if (window && GetWindowRect(window, &origin)) {
    point.x += origin.left;
    point.y += origin.top;
  }
  return point;
}

IAndroidMgrData* Phone() { return GetDataAs<IAndroidMgrData>(names::kModAndroid); }

bool IsPhoneConnected(IAndroidMgrData* phone) {
  return phone && phone->GetPhoneState() == kPhoneConnected;
}

std::string NavText(const std::string& title, int count) {
  return count > 0 ? StringFormat("%s(%d)", title.c_str(), count) : title;
}

}  // namespace list_helpers
