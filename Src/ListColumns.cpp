/*
 * Turns column descriptions into header items with one common look, added in the order given.
 */
#include "ListColumns.h"

#include <memory>

#include "ui/ListHeader.h"
#include "ui/ListHeaderItem.h"

namespace {

constexpr int kMaxColumnWidth = 250;

}  // namespace

void AddListColumns(CListHeaderUI* header, std::span<const ListColumn> columns) {
  if (!header) return;
  for (const ListColumn& column : columns) {
    auto item = std::make_unique<CListHeaderItemUI>();
    item->SetName(column.title);
    item->SetText(column.title);
    item->SetNormalImage("list_netsong_head_1.png");
    item->SetHotImage("list_netsong_head_2.png");
    item->SetPushedImage("list_netsong_head_3.png");
    item->SetSepWidth(1);
    item->SetSepImage("list_netsong_headsep.png");
    item->SetFixedWidth(column.width);
    // Width 120 with min_width 0 gives a minimum of 120; with min_width 60 it gives 60.
    item->SetMinWidth(column.min_width > 0 ? column.min_width : column.width);
    item->SetMaxWidth(kMaxColumnWidth);
    // The header takes over ownership, so `item` is empty after this.
    header->Add(std::move(item));
  }
}
