// The look that the channel's lists share: the header items (images,
// separator, width limits) and the texts of their rows.
#pragma once

#include <span>

#include "WinDefs.h"

// Row texts: one line, vertically centred, no prefix, end ellipsis (0x8824).
inline constexpr UINT kRowTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
// The row number in front of each row's name.
inline constexpr DWORD kRowNumberColor = 0xFFBABABA;

class CListHeaderUI;

struct ListColumn {
  const char* title;
  int width;
  // 0: the column may not shrink below its width.
  int min_width = 0;
};

// Adds one header item per column, named and captioned by its title.
void AddListColumns(CListHeaderUI* header, std::span<const ListColumn> columns);
