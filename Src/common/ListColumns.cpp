/*
 * Supplies the common drawing names, row texts and header items of the lists. Number and date
 * texts are built in stack buffers through AppendPadded, which returns the new end so that calls
 * can be chained; only the finished text becomes a string.
 */
#include "common/ListColumns.h"

#include <charconv>
#include <memory>

#include "ui/ListHeader.h"
#include "ui/ListHeaderItem.h"

namespace {

constexpr int kMaxColumnWidth = 250;

// Writes `value` with at least `digits` digits, zeros in front.
char* AppendPadded(char* out, char* end, int value, int digits) {
  // Sixteen characters hold any 32-bit int with its sign, at most 11.
  char number[16];
  char* number_end = std::to_chars(number, number + sizeof(number), value).ptr;
  // With two digits asked for, 7 gets one zero and becomes "07", while 123 gets none and is
  // written whole.
  for (int pad = digits - static_cast<int>(number_end - number); pad > 0 && out < end; --pad) {
    *out++ = '0';
  }
  return std::to_chars(out, end, value).ptr;
}

}  // namespace

const std::string& RowNumberFont() {
  static const std::string font = "Main.PlayControl";
  return font;
}

const std::string& RowTextFont() {
  static const std::string font = "Default.FontName";
  return font;
}

const std::string& RowBackImage() {
  static const std::string image = "process_uidownload_bk.png";
  return image;
}

// Rows format these once per painted row, so they skip printf.
std::string RowNumberText(int index) {
  char text[16];
  return std::string(text, AppendPadded(text, text + sizeof(text), index + 1, 2));
}

std::string RowDateText(const JxLib::DateTime& date) {
  // Three ints of at most 11 characters and two hyphens need 35 at the most.
  char text[48];
  char* const end = text + sizeof(text);
  char* out = AppendPadded(text, end, date.year, 1);
  *out++ = '-';
  out = AppendPadded(out, end, date.month, 2);
  *out++ = '-';
  out = AppendPadded(out, end, date.day, 2);
  return std::string(text, out);
}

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
    // A width of 60 with no min_width gives a minimum of 60, so that column can only grow, up to
    // kMaxColumnWidth.
    item->SetMinWidth(column.min_width > 0 ? column.min_width : column.width);
    item->SetMaxWidth(kMaxColumnWidth);
    header->Add(std::move(item));
  }
}
