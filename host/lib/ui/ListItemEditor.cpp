/*
 * Tracks the cell being edited; each Open bumps a generation counter, which lets KillFocus tell
 * after notifying whether a handler reopened the editor, even on the same cell.
 */
#include "ui/ListItemEditor.h"

#include "ui/List.h"

void CListItemEditorUI::Open(int row, int column) {
  open_ = true;
  row_ = row;
  column_ = column;
  ++generation_;
  if (owner_) owner_->Invalidate();
}

void CListItemEditorUI::KillFocus() {
  if (!open_) return;
  int generation = generation_;
  if (owner_) owner_->SendNotify("itemeditorkillfocus");
  // A handler that opened the editor again keeps it open.
  if (generation == generation_) Close();
}

void CListItemEditorUI::Close() {
  if (!open_) return;
  open_ = false;
  row_ = -1;
  column_ = -1;
  if (owner_) owner_->Invalidate();
}
