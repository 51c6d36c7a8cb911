// Parsing of skin attribute values: rectangles "l,t,r,b", sizes "w,h",
// colours "#AARRGGBB" / "0xAARRGGBB" (or a colour name of CColorMgr),
// booleans and integers. Malformed values parse to the given fallback.
#pragma once

#include <string>

#include "WinDefs.h"

namespace ui {

bool ParseBool(const std::string& value);
int ParseInt(const std::string& value, int fallback = 0);
RECT ParseRect(const std::string& value);
SIZE ParseSize(const std::string& value);
DWORD ParseColor(const std::string& value);

}  // namespace ui
