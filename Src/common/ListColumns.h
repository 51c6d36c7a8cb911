// The look that the channel's lists share: the header items (images,
// separator, width limits) and the texts of their rows.
#pragma once

#include <span>
#include <string>

#include "JxLib/DateTime.h"
#include "WinDefs.h"

// Row texts: one line, vertically centred, no prefix, end ellipsis (0x8824).
inline constexpr UINT kRowTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
// The row number in front of each row's name.
inline constexpr DWORD kRowNumberColor = 0xFFBABABA;

// Names the rows draw with, built once: the canvas takes names by
// reference, and each of these is too long to be copied without the heap.
const std::string& RowNumberFont();  // "Main.PlayControl"
const std::string& RowTextFont();    // "Default.FontName"
const std::string& RowBackImage();   // "process_uidownload_bk.png"

// The row number of the row at `index`, at least two digits ("01").
std::string RowNumberText(int index);
// "2024-05-01".
std::string RowDateText(const JxLib::DateTime& date);

class CListHeaderUI;

struct ListColumn {
  const char* title;
  int width;
  // 0: the column may not shrink below its width.
  int min_width = 0;
};

// Adds one header item per column, named and captioned by its title.
void AddListColumns(CListHeaderUI* header, std::span<const ListColumn> columns);
