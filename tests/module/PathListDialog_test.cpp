/*
 * Exercises the popup that lists recent save paths, first alone and then under the download
 * settings dialog. The tests without an owner check its size, colours and drawn rows; the last one
 * follows a row click through to the owner's stored path and its edit field. The TestApi wrappers
 * give access to the inner list and to the owner's state.
 */
#include "dialogs/PathListDialog.h"

#include <gtest/gtest.h>

#include "dialogs/DownSettingDialog.h"
#include "DownSettingDialogTestApi.h"
#include "PathListDialogTestApi.h"
#include "TestHost.h"
#include "os/Window.h"
#include "ui/List.h"
#include "ui/ListElement.h"
#include "ui/RecordingCanvas.h"

namespace {

// Opens a dialog without a nested loop, so that the test drives it and the clock.
void ShowWithoutLoop(CJxBaseDialog& dialog, HWND owner) {
  dialog.Create(owner, "", 0, 0, 0, 0, 0, 0);
  dialog.ShowWindow(true);
}

class PathListDialogTest : public ::testing::Test {
 protected:
  // The same history goes to the host and, in the tests, to the popup's constructor: the
  // constructor's copy sets the number of rows, while the text drawn comes from the host at that
  // moment.
  PathListDialogTest() {
    history_ = {"/music/a/", "/music/b/", "清除历史记录"};
    host_.download().SetSavePathHistory(history_);
  }

  TestHost host_;
  std::vector<std::string> history_;
};

TEST_F(PathListDialogTest, SizesItselfToOneRowPerEntry) {
  CPathListDialog popup(nullptr, history_);
  // Width and height are passed as 0 because the popup works them out itself: 324 wide and 3 * 34
  // = 102 high, with its corner left at 40, 60.
  ASSERT_TRUE(popup.Create(nullptr, "", 0, WS_EX_TOOLWINDOW, 40, 60, 0, 0));
  RECT rect{};
  GetWindowRect(popup.GetHWND(), &rect);
  EXPECT_EQ(rect, (RECT{40, 60, 40 + 324, 60 + 102})) << "three entries of 34 pixels";
  EXPECT_TRUE(IsWindowTopmost(popup.GetHWND()));
  ASSERT_NE(PathListDialogTestApi(popup).list(), nullptr);
  EXPECT_EQ(PathListDialogTestApi(popup).list()->GetCount(), 3);
  EXPECT_EQ(PathListDialogTestApi(popup).list()->GetSelectedItemBkColor(), 0xFFF9EFDAu);
  EXPECT_EQ(PathListDialogTestApi(popup).list()->GetHotItemBkColor(), 0xFFF7F2E7u);
}

TEST_F(PathListDialogTest, RowsShowTheHistoryAsItIsNow) {
  CPathListDialog popup(nullptr, history_);
  ASSERT_TRUE(popup.Create(nullptr, "", 0, WS_EX_TOOLWINDOW, 0, 0, 0, 0));
  CListUI* list = PathListDialogTestApi(popup).list();
  ASSERT_NE(list, nullptr);
  // The history shrank after the popup opened: the third row has nothing to show.
  host_.download().SetSavePathHistory({"/music/new/", "清除历史记录"});
  RecordingCanvas canvas;
  for (int row = 0; row < list->GetCount(); ++row) {
    auto* item = static_cast<CListElementUI*>(list->GetItemAt(row));
    // Rows are drawn directly, at the rectangles they would have on screen: row 2 covers 68 to
    // 102. It still exists but has no entry left, so the canvas must hold two texts, not three.
    popup.DrawItem(canvas, RECT{0, 34 * row, 324, 34 * (row + 1)}, item);
  }
  EXPECT_EQ(canvas.Texts(), (std::vector<std::string>{"/music/new/", "清除历史记录"}));
  const DrawOp* op = canvas.FindText("/music/new/");
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->format, 0x8824u);
  EXPECT_EQ(op->color, 0xFF424242u);
  EXPECT_EQ(op->font, "Default.FontName");
}

TEST_F(PathListDialogTest, ARowClickHidesThePopupAndTellsTheOwner) {
  // The starting path differs from the history entries, so "/music/b/" can only come from the
  // click below.
  host_.download().SetSavePathValue(host_.temp_dir());
  CDownSettingDialog owner;
  std::vector<CSongInfoBase*> songs{host_.download().NewSong("晴天", "周杰伦", "music_1")};
  owner.Serve(DownloadRequest::CopyOf(songs, "", false), nullptr);
  ShowWithoutLoop(owner, host_.main_frame().GetMainWnd());
  // The popup is looked up after this click, which is what opens it.
  ASSERT_TRUE(TestHost::ClickIn(owner, "button_selectpath"));
  CPathListDialog* popup = DownSettingDialogTestApi(owner).path_list();
  ASSERT_NE(popup, nullptr);
  TEventUI click;
  click.Type = UIEVENT_BUTTONUP;
  // Rows count from 0, so row 1 is "/music/b/". The event goes straight to the list, without any
  // mouse position, and has to change both the owner's stored path and the visible text.
  PathListDialogTestApi(*popup).list()->FireItemEvent(1, click);
  EXPECT_FALSE(IsWindowVisible(popup->GetHWND()));
  EXPECT_EQ(DownSettingDialogTestApi(owner).path_list(), popup) << "a row click only hides it";
  EXPECT_EQ(DownSettingDialogTestApi(owner).save_path(), "/music/b/");
  EXPECT_EQ(owner.FindControl("edit_path")->GetText(), "/music/b/");
}

}  // namespace
