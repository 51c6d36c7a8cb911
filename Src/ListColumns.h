// The header items of the channel's lists: one look (images, separator,
// width limits) for every column.
#pragma once

#include <span>

class CListHeaderUI;

struct ListColumn {
  const char* title;
  int width;
  // 0: the column may not shrink below its width.
  int min_width = 0;
};

// Adds one header item per column, named and captioned by its title.
void AddListColumns(CListHeaderUI* header, std::span<const ListColumn> columns);
