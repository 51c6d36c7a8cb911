// The in-place editor of a list cell: opened on (row, column) with a text;
// when it loses focus the list sends "itemeditorkillfocus".
#pragma once

#include <string>

class CListUI;

class CListItemEditorUI {
 public:
  explicit CListItemEditorUI(CListUI* owner) : owner_(owner) {}

  void Open(int row, int column);
  // Sends "itemeditorkillfocus" from the list when it was open.
  void KillFocus();
  void Close();
  bool IsOpen() const { return open_; }
  int GetRow() const { return row_; }
  int GetColumn() const { return column_; }
  const std::string& GetText() const { return text_; }
  void SetText(const std::string& text) { text_ = text; }

 private:
  CListUI* owner_;
  bool open_ = false;
  int row_ = -1;
  int column_ = -1;
  std::string text_;
  int generation_ = 0;
};
