// The play list user interface ("moduiplaylist_1") of the reference host,
// which shows no play list window.
#pragma once

#include "host/HostModules.h"

namespace modules {

class SimpleUiPlayList : public IUiPlayListData {
 public:
  // IUiPlayListData:
  HWND GetPlayListWnd() override;
};

}  // namespace modules
