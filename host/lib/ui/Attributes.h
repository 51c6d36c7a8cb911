// Parsing of skin attribute values: rectangles "l,t,r,b", sizes "w,h",
// colours "#AARRGGBB" / "0xAARRGGBB" (or a colour name of CColorMgr),
// booleans and integers. Malformed values parse to the given fallback. A
// number that does not fit an int is reported (naming the attribute and its
// skin, see AttributeSource) and the whole value gives the attribute's
// default: the fallback, the empty rectangle or the empty size.
#pragma once

#include <string>

#include "WinDefs.h"

namespace ui {

bool ParseBool(const std::string& value);
int ParseInt(const std::string& value, int fallback = 0);
// As ParseInt, for attributes with a narrower range of their own.
int ParseIntInRange(const std::string& value, int low, int high, int fallback);
RECT ParseRect(const std::string& value);
SIZE ParseSize(const std::string& value);
DWORD ParseColor(const std::string& value);

}  // namespace ui
