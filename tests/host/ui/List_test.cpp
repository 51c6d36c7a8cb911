/*
 * Drives a CListUI inside a real CPaintManagerUI and checks row geometry, painting, selection,
 * check boxes, notifications and the cell editor. The fixture is at once notification sink, row
 * renderer and row-event hook, so what the list sends, draws and announces lands in sent_, on the
 * canvas and in hooks_. Tests begin with fifty 20-pixel rows under a 26-pixel header in a client
 * area of 300 by 126, and the literal rectangles depend on those numbers. Some call the list
 * directly; others go through the manager, which routes pointer input and painting to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../support/ListTestApi.h"
#include "JxLib/Diagnostics.h"
#include "ui/List.h"
#include "ui/ListElement.h"
#include "ui/ListHeader.h"
#include "ui/ListHeaderItem.h"
#include "ui/PaintManager.h"
#include "ui/RecordingCanvas.h"

namespace {

constexpr int kItemHeight = 20;
constexpr int kHeaderHeight = 26;

struct Sent {
  std::string type;
  CControlUI* sender;
  WPARAM wparam;
  LPARAM lparam;
  POINT point;
};

class ListTest : public testing::Test, public INotifyUI, public IListRenderCallbackUI,
                 public IListEventCallbackUI {
 protected:
  void SetUp() override {
    list_ = new CListUI();
    list_->SetName("list");
    list_->SetItemHeight(kItemHeight);
    list_->SetListRenderCallback(this);
    list_->SetListEventCallback(this);
    // The columns add up to 200 of the 300 client pixels, so x positions from 200 on belong to no
    // column. Name and text are the same, which lets FindControl find a header item by its title.
    for (auto [text, width] : {std::pair{"歌曲", 100}, {"歌手", 60}, {"大小", 40}}) {
      auto item = std::make_unique<CListHeaderItemUI>();
      item->SetName(text);
      item->SetText(text);
      item->SetFixedWidth(width);
      list_->GetHeader()->Add(std::move(item));
    }
    manager_.AttachRoot(list_);
    manager_.AddNotifier(this);
    // Body: 100 pixels below the header -> five rows in view.
    manager_.SetClientSize(SIZE{300, kHeaderHeight + 100});
    AddRows(50);
  }

  void AddRows(int count) {
    for (int i = 0; i < count; ++i) list_->Add(std::make_unique<CListElementUI>());
  }

  // INotifyUI:
  void Notify(TNotifyUI& msg) override {
    // Layout sends "size" messages too; dropping them lets the tests compare exact counts in
    // sent_.
    if (msg.sType == "size") return;
    sent_.push_back({msg.sType, msg.pSender, msg.wParam, msg.lParam, msg.ptMouse});
  }
  // IListRenderCallbackUI:
  void DrawItem(ICanvas& canvas, const RECT& row, CListElementUI* item) override {
    // The row index is drawn as text, so the canvas texts tell which rows were painted and in what
    // order.
    canvas.DrawText("row" + std::to_string(item->GetIndex()), row, "", 0, 0);
  }
  // IListEventCallbackUI:
  void OnItemEventBefore(CListElementUI* item, const TEventUI& event) override {
    // The number of selected rows is recorded with the index to show that this hook runs before
    // the selection changes: "before4:2" means row 4 was pressed while two rows were still
    // selected.
    hooks_.push_back("before" + std::to_string(item->GetIndex()) + ":" +
                     std::to_string(list_->GetSelectedIndices().size()));
    // Must come after the push_back, because emptying the list can end the life of item, whose
    // index is read above.
    if (remove_rows_in_hook_) list_->RemoveAll();
  }
  void OnItemEvent(CListElementUI* item, const TEventUI& event) override {
    hooks_.push_back("after" + std::to_string(item->GetIndex()));
  }

  TEventUI Event(int type, POINT point = {}) {
    TEventUI event;
    event.Type = type;
    event.ptMouse = point;
    return event;
  }

  CPaintManagerUI manager_;
  CListUI* list_ = nullptr;
  std::vector<Sent> sent_;
  std::vector<std::string> hooks_;
  // Makes the before hook empty the list in the middle of an event, to check that the list does
  // not go on with a row that is gone.
  bool remove_rows_in_hook_ = false;
};

// A row's top is 26 + 20 * index - scroll: row 2 at scroll 30 starts at 26 + 40 - 30 = 36. The
// visible range has an exclusive end: content pixels 30 to 129 touch rows 1 to 6, giving {1, 7}. A
// hit test reverses the sum, so y 30 is content pixel 34, in row 1.
TEST_F(ListTest, RowRectanglesComeFromTheBodyHeightAndScroll) {
  EXPECT_EQ(list_->GetItemRect(0), (RECT{0, 26, 300, 46}));
  list_->SetScrollPos(30);
  EXPECT_EQ(list_->GetItemRect(2), (RECT{0, 36, 300, 56}));
  EXPECT_EQ(list_->GetVisibleRange(), (std::pair{1, 7}));
  EXPECT_EQ(list_->HitTestRow(POINT{5, 30}), 1);
  EXPECT_EQ(list_->HitTestRow(POINT{5, 10}), -1) << "the header is not a row";
  list_->SetScrollPos(100000);
  EXPECT_EQ(list_->GetScrollPos(), 50 * kItemHeight - 100) << "clamped to the last page";
}

TEST_F(ListTest, PaintsTheHeaderThenOnlyTheRowsInView) {
  list_->SetSelectedItemBkColor(0xFF00FF00);
  list_->SetHotItemBkColor(0xFF0000FF);
  list_->SetScrollPos(2 * kItemHeight);
  list_->SelectItem(3, false);
  // The hot row moves from 4 onto the selected row 3 and back. The single hot fill expected below
  // shows that row 3 gets its selection colour back and keeps no hot fill.
  list_->SetHotIndex(4);
  list_->SetHotIndex(3);
  list_->SetHotIndex(4);

  RecordingCanvas canvas;
  manager_.Paint(canvas);

  std::vector<std::string> expected = {"歌曲", "歌手", "大小", "row2",
                                       "row3", "row4", "row5", "row6"};
  EXPECT_EQ(canvas.Texts(), expected);
  std::vector<std::pair<DWORD, int>> fills;
  for (const DrawOp& op : canvas.ops()) {
    if (op.kind == DrawOp::Kind::kFill) fills.push_back({op.color, op.rect.top});
  }
  // At scroll 40, row 3 starts at 26 + 60 - 40 = 46 and row 4 at 66. Rows that are neither
  // selected nor hot add no fill.
  std::vector<std::pair<DWORD, int>> expected_fills = {{0xFF00FF00, 46}, {0xFF0000FF, 66}};
  EXPECT_EQ(fills, expected_fills);
}

// A column rectangle takes its sides from the header item and its top and bottom from the body, 26
// to 126. x 170 falls in the third column, 160 to 200, while 250 lies right of the last one and
// gives -1.
TEST_F(ListTest, ColumnsComeFromTheHeaderItems) {
  const TListInfoUI* info = list_->GetListInfo();
  ASSERT_EQ(info->nColumns, 3);
  EXPECT_EQ(info->rcColumn[1], (RECT{100, 26, 160, 126}));
  EXPECT_EQ(list_->HitTestColumn(POINT{170, 50}), 2);
  EXPECT_EQ(list_->HitTestColumn(POINT{250, 50}), -1);
}

// The indices are kept in the order of selection, not of rows. SelectItem replaces the selection
// and SelectMultiItem appends to it; the repeated 2, the 50 past the last row 49 and the -1 change
// nothing.
TEST_F(ListTest, SelectionKeepsOrderAndIgnoresBadRows) {
  list_->SetMultiSelect(true);
  list_->SelectItem(7);
  list_->SelectMultiItem(2);
  list_->SelectMultiItem(9);
  list_->SelectMultiItem(2);
  list_->SelectMultiItem(50);
  list_->SelectItem(-1);
  EXPECT_EQ(list_->GetSelectedIndices(), (std::vector<int>{7, 2, 9}));

  list_->SelectItem(4);
  EXPECT_EQ(list_->GetSelectedIndices(), (std::vector<int>{4}));

  list_->SetMultiSelect(false);
  list_->SelectMultiItem(5);
  EXPECT_EQ(list_->GetSelectedIndices(), (std::vector<int>{5})) << "single selection replaces";
}

// Stored indices must move with their rows. Removing the last row drops 49 and leaves {48, 3};
// removing row 0 then shifts both down to {47, 2}, and the check on row 3 moves to row 2.
TEST_F(ListTest, RemovingRowsDropsTheirSelectionAndChecks) {
  list_->SetMultiSelect(true);
  list_->SetSelectedIndices({48, 3, 49});
  list_->SetItemCheck(49, true);
  list_->SetItemCheck(3, true);

  list_->RemoveLast();
  list_->Remove(list_->GetItemAt(0));

  EXPECT_EQ(list_->GetSelectedIndices(), (std::vector<int>{47, 2}));
  EXPECT_TRUE(list_->GetItemCheck(2));
  EXPECT_FALSE(list_->GetItemCheck(48));
  auto* row = static_cast<CListElementUI*>(list_->GetItemAt(47));
  EXPECT_EQ(row->GetIndex(), 47);
  EXPECT_TRUE(row->IsSelected());

  // Row 2 was checked up to here, so the new row 2 added below would show as checked if the check
  // outlived its row.
  list_->RemoveAll();
  EXPECT_TRUE(list_->GetSelectedIndices().empty());
  AddRows(3);
  EXPECT_FALSE(list_->GetItemCheck(2));
}

// Cutting at row 10 drops 40, 12 and 45 from the selection and keeps 3, clears the hot row 44, and
// pulls the scroll position from 900 back to 200 - 100 = 100.
TEST_F(ListTest, RemovingTheTailKeepsTheSelectionAboveIt) {
  list_->SetMultiSelect(true);
  list_->SetSelectedIndices({40, 3, 12, 45});
  list_->SetItemCheck(12, true);
  list_->SetHotIndex(44);
  list_->SetScrollPos(100000);

  list_->RemoveRowsFrom(10);

  EXPECT_EQ(list_->GetCount(), 10);
  EXPECT_EQ(list_->GetSelectedIndices(), (std::vector<int>{3}));
  EXPECT_FALSE(list_->IsSelected(12));
  EXPECT_EQ(list_->GetHotIndex(), -1);
  EXPECT_EQ(list_->GetScrollPos(), 10 * kItemHeight - 100) << "still within the rows";
  // Rows 10 to 14 exist again, so index 12 now names a new row that must not inherit the state of
  // the old one.
  AddRows(5);
  EXPECT_FALSE(list_->IsSelected(12)) << "a new row starts unselected";
  EXPECT_FALSE(list_->GetItemCheck(12));
}

TEST_F(ListTest, ResettingRowsClearsTheirStateAndKeepsTheRowsItCan) {
  list_->SetMultiSelect(true);
  list_->SetSelectedIndices({1, 30});
  list_->SetItemCheck(2, true);
  list_->SetHotIndex(3);
  CControlUI* first = list_->GetItemAt(0);

  // The first pass grows the list from 50 to 60 rows and the second shrinks it to 20. Both must
  // keep the existing row objects while dropping selection, checks and the hot row.
  for (int count : {60, 20}) {
    list_->ResetRows(count);
    EXPECT_EQ(list_->GetCount(), count);
    EXPECT_EQ(list_->GetItemAt(0), first) << "rows carry no data and are kept";
    EXPECT_TRUE(list_->GetSelectedIndices().empty());
    EXPECT_FALSE(list_->IsSelected(1));
    EXPECT_FALSE(list_->GetItemCheck(2));
    EXPECT_EQ(list_->GetHotIndex(), -1);
    auto* last = static_cast<CListElementUI*>(list_->GetItemAt(count - 1));
    EXPECT_EQ(last->GetIndex(), count - 1);
    EXPECT_EQ(last->GetOwner(), list_);
  }
  list_->SelectItem(19);
  EXPECT_TRUE(static_cast<CListElementUI*>(list_->GetItemAt(19))->IsSelected());
  list_->ResetRows(0);
  EXPECT_EQ(list_->GetCount(), 0);
}

TEST_F(ListTest, NameLookupsFindTheListAndItsHeaderButNoRow) {
  list_->GetItemAt(4)->SetName("row");
  EXPECT_EQ(list_->FindControl("list"), list_);
  EXPECT_EQ(list_->FindControl("歌手"), list_->GetHeader()->GetItemAt(1));
  EXPECT_EQ(list_->FindControl("row"), nullptr) << "rows are found by index";
}

TEST_F(ListTest, ColumnsFollowAHeaderItemThatChangesWidth) {
  // Reads the columns before the change, so rectangles worked out by now have to be replaced
  // afterwards.
  ASSERT_EQ(list_->GetListInfo()->rcColumn[1].right, 160);
  list_->GetHeader()->GetItemAt(0)->SetFixedWidth(120);
  list_->GetHeader()->Relayout();
  EXPECT_EQ(list_->GetListInfo()->rcColumn[1], (RECT{120, 26, 180, 126}));
  // No Relayout call follows here: adding the item and then setting its width is enough for the
  // fourth column to start at 120 + 60 + 40 = 220.
  list_->GetHeader()->Add(std::make_unique<CListHeaderItemUI>())->SetFixedWidth(30);
  EXPECT_EQ(list_->GetListInfo()->nColumns, 4);
  EXPECT_EQ(list_->GetListInfo()->rcColumn[3], (RECT{220, 26, 250, 126}));
}

// A press on an already selected row leaves the selection alone, so several rows can be acted on
// together; a press on another row replaces it. Only the second press changes anything, hence one
// "itemselect" for two presses, while the hooks run for both.
TEST_F(ListTest, ButtonDownSelectsUnlessSelectedAndRunsTheHooksAroundIt) {
  list_->SetMultiSelect(true);
  list_->SetSelectedIndices({1, 2});
  // Drops what SetSelectedIndices may have sent, so that only the presses are counted.
  sent_.clear();

  list_->FireItemEvent(2, Event(UIEVENT_BUTTONDOWN));
  EXPECT_EQ(list_->GetSelectedIndices(), (std::vector<int>{1, 2})) << "keeps a multi-selection";
  list_->FireItemEvent(4, Event(UIEVENT_BUTTONDOWN));

  EXPECT_EQ(list_->GetSelectedIndices(), (std::vector<int>{4}));
  EXPECT_EQ(hooks_, (std::vector<std::string>{"before2:2", "after2", "before4:2", "after4"}));
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].type, "itemselect");
}

// "itemselect" comes before "menu", so a menu handler already sees the pressed row as selected.
// The sender is the list, not the row, and the point is passed on unchanged.
TEST_F(ListTest, RightPressSelectsAndAsksForTheMenuAtThePoint) {
  list_->FireItemEvent(3, Event(UIEVENT_RBUTTONDOWN, POINT{40, 95}));

  EXPECT_EQ(list_->GetSelectedIndices(), (std::vector<int>{3}));
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[0].type, "itemselect");
  EXPECT_EQ(sent_[1].type, "menu");
  EXPECT_EQ(sent_[1].sender, list_);
  EXPECT_EQ(sent_[1].point, (POINT{40, 95}));
}

// Once the before hook has emptied the list, the rest of the event is dropped: no selection, no
// menu request and no after hook. Row 80 is out of range and does not even reach the before hook.
TEST_F(ListTest, HookThatRebuildsTheRowsStopsTheEvent) {
  remove_rows_in_hook_ = true;
  list_->FireItemEvent(3, Event(UIEVENT_RBUTTONDOWN));
  list_->FireItemEvent(80, Event(UIEVENT_BUTTONDOWN));

  EXPECT_EQ(hooks_, std::vector<std::string>{"before3:0"});
  EXPECT_TRUE(sent_.empty());
}

// For a row, wParam carries the state after the click and lParam the row index, so two clicks on
// row 6 send 1 and then 0. The header's box reports itself as sender instead.
TEST_F(ListTest, CheckBoxesNotifyWithTheNewState) {
  list_->SetShowCheckBox(true);
  list_->SetHeaderCheckVisible(true);
  list_->ClickItemCheck(6);
  list_->ClickItemCheck(6);
  list_->GetHeader()->GetHeaderItem(0)->ClickCheckBox();

  ASSERT_EQ(sent_.size(), 3u);
  EXPECT_EQ(sent_[0].type, "itemcheck");
  EXPECT_EQ(sent_[0].wparam, 1u);
  EXPECT_EQ(sent_[0].lparam, 6);
  EXPECT_EQ(sent_[1].wparam, 0u);
  EXPECT_EQ(sent_[2].type, "headercheck");
  EXPECT_EQ(sent_[2].wparam, 1u);
  EXPECT_EQ(sent_[2].sender, list_->GetHeader()->GetHeaderItem(0));
  EXPECT_TRUE(list_->GetHeaderCheck());
}

TEST_F(ListTest, PressOnARowCheckBoxTogglesIt) {
  list_->SetShowCheckBox(true);
  RECT box = list_->GetItemCheckRect(1);
  // One pixel inside the corner, so the press lands on the box and not on its edge. It goes
  // through the manager to cover hit testing as well.
  manager_.DispatchEvent(UIEVENT_BUTTONDOWN, POINT{box.left + 1, box.top + 1});

  EXPECT_TRUE(list_->GetItemCheck(1));
  EXPECT_TRUE(list_->GetSelectedIndices().empty()) << "the box does not select";
}

TEST_F(ListTest, HeaderClickComesFromTheHeaderItem) {
  CControlUI* item = manager_.FindControl("歌手");
  ASSERT_NE(item, nullptr);
  item->Activate();

  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].type, "headerclick");
  // The sender is the header item itself, which is how a handler can tell the columns apart.
  EXPECT_EQ(sent_[0].sender, item);
}

// The list records each invalidated row, but passes a rectangle to the manager only for a row in
// view. Row 30 would start at 26 + 600 = 626, far below the client bottom of 126.
TEST_F(ListTest, InvalidatingOneRowRepaintsOnlyThatRow) {
  manager_.ClearInvalid();
  list_->InvalidateItem(2);
  EXPECT_EQ(ListTestApi(*list_).invalidated_rows(), std::vector<int>{2});
  EXPECT_EQ(manager_.InvalidRects(), std::vector<RECT>{list_->GetItemRect(2)});

  list_->InvalidateItem(30);
  EXPECT_EQ(ListTestApi(*list_).invalidated_rows(), (std::vector<int>{2, 30}));
  EXPECT_EQ(manager_.InvalidRects().size(), 1u) << "a row out of view repaints nothing";
}

// Rows 2 and 4 leave a gap, so row 3 would be drawn too if the invalid rectangles were merged into
// one. The full paint at the end has three header texts and five rows, making 8.
TEST_F(ListTest, PaintingTheInvalidRegionDrawsOnlyTheRowsInIt) {
  manager_.ClearInvalid();
  list_->InvalidateItem(2);
  list_->InvalidateItem(4);
  RecordingCanvas canvas;
  manager_.PaintInvalid(canvas);
  EXPECT_EQ(canvas.Texts(), (std::vector<std::string>{"row2", "row4"}));
  EXPECT_TRUE(manager_.InvalidRects().empty());

  canvas.Clear();
  manager_.PaintInvalid(canvas);
  EXPECT_TRUE(canvas.ops().empty()) << "nothing left to repaint";
  manager_.Paint(canvas);
  EXPECT_EQ(canvas.Texts().size(), 8u) << "a whole paint still draws everything in view";
}

// Row 7 ends at content pixel 160, so the list scrolls to 160 - 100 = 60. Row 5 covers 100 to 120,
// inside 60 to 160, and moves nothing; row 1 starts above at 20, which becomes the new position.
TEST_F(ListTest, EnsureVisibleScrollsMinimally) {
  list_->EnsureVisible(7);
  EXPECT_EQ(list_->GetScrollPos(), 8 * kItemHeight - 100) << "row 7 at the bottom edge";
  list_->EnsureVisible(5);
  EXPECT_EQ(list_->GetScrollPos(), 8 * kItemHeight - 100) << "already in view";
  list_->EnsureVisible(1);
  EXPECT_EQ(list_->GetScrollPos(), kItemHeight);
}

TEST_F(ListTest, EditorKillFocusNotifiesFromTheListThenCloses) {
  CListItemEditorUI* editor = list_->GetItemEditor();
  editor->KillFocus();
  EXPECT_TRUE(sent_.empty()) << "a closed editor says nothing";

  editor->SetText("新歌名");
  editor->Open(4, 1);
  RecordingCanvas canvas;
  manager_.Paint(canvas);
  const DrawOp* shown = canvas.FindText("新歌名");
  ASSERT_NE(shown, nullptr);
  // The editor covers its cell: row 4 starts at 26 + 80 = 106, and column 1 runs from 100 to 160.
  EXPECT_EQ(shown->rect, (RECT{100, 106, 160, 126}));

  editor->KillFocus();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].type, "itemeditorkillfocus");
  EXPECT_EQ(sent_[0].sender, list_);
  EXPECT_FALSE(editor->IsOpen());
  // The text survives closing, so it can still be read after the notification.
  EXPECT_EQ(editor->GetText(), "新歌名");
}

// The two refusals differ: a control that is not a row is reported to the diagnostic handler,
// while a position past the end only returns null, so a single report is expected.
TEST_F(ListTest, NonRowControlsAreRefused) {
  std::vector<std::string> reports;
  JxLib::DiagnosticHandler previous = JxLib::SetDiagnosticHandler(
      [&](const std::string& expression, const std::string& where) { reports.push_back(where); });

  EXPECT_EQ(list_->Add(std::make_unique<CControlUI>()), nullptr) << "refused, and deleted";
  EXPECT_EQ(list_->AddAt(std::make_unique<CListElementUI>(), 51), nullptr) << "past the end";

  // The handler refers to the local reports vector, so it must be taken out before the test ends.
  // The checks above are EXPECTs, which let this line run even when they fail.
  JxLib::SetDiagnosticHandler(previous);
  EXPECT_EQ(list_->GetCount(), 50);
  EXPECT_EQ(reports, std::vector<std::string>{"CListUI::Add Control"});
  CListElementUI* first = list_->AddAt(std::make_unique<CListElementUI>(), 0);
  EXPECT_EQ(list_->GetItemAt(0), first);
  EXPECT_EQ(first->GetIndex(), 0);
  EXPECT_EQ(list_->GetCount(), 51);
}

}  // namespace
