/*
 * Exercises the page of running downloads, from construction through painting, mouse and keyboard
 * input, menus and module events. Tests put tasks into the host's download module, build the page,
 * which makes its rows from them, and then feed it events and read back recorded calls, drawing
 * operations, message boxes and the page in front. The module's tasks and the control's rows are
 * separate state: changing the tasks directly leaves the rows as they were until a matching event
 * is raised. Two derived fixtures add clicks on the acceleration link and a reader for the context
 * menu.
 */
#include "tasks/DownloadingList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tasks/DownloadEmptyWnd.h"
#include "DownloadingListTestApi.h"
#include "IVIPDataObserver.h"
#include "ListTestApi.h"
#include "TestHost.h"
#include "datadef/SongInfoBase.h"
#include "ui/List.h"
#include "ui/ListElement.h"
#include "ui/ListHeader.h"
#include "ui/ListHeaderItem.h"
#include "ui/Option.h"
#include "ui/RecordingCanvas.h"
#include "ui/TabLayout.h"

namespace {

using JxLib::Variant;

constexpr int kDeleteKey = 0x2E;
// Kept as a std::string so that it can be joined to literals with + in the expected call texts.
const std::string kDownloading = kListDownloading;

TEventUI Event(int type, POINT point = {}, int key = 0) {
  TEventUI event;
  event.Type = type;
  event.ptMouse = point;
  event.chKey = key;
  return event;
}

class DownloadingListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list_ui_ = host_.Find<CListUI>("DownloadingList");
    tabs_ = host_.Find<CTabLayoutUI>("downloadrightwnd");
    ASSERT_NE(list_ui_, nullptr);
    ASSERT_NE(tabs_, nullptr);
    // The list sits inside two nested tab layouts, so both are switched; the page-switching tests
    // rely on the downloading panel being in front at the start.
    host_.Find<CTabLayoutUI>("TabMainBody")->SelectItem("DownloadLayout");
    tabs_->SelectItem("downloadingpanel");
  }

  // Changes the module only and raises no event. Tasks added before MakeList become rows at
  // construction; for later ones the test has to raise TaskInserted itself if a row is expected.
  CSongInfoBase* AddTask(const std::string& name, int state = kDownStateDownloading,
                         int progress = 0, const std::string& artist = "周杰伦") {
    return host_.download().AddTask(kDownloading, name, artist, state, progress);
  }

  // Call list_.reset() first when a page already exists. Otherwise the new page is built while the
  // old one is still attached, and the old destructor, which clears the list control's callbacks,
  // runs last.
  CDownloadingList& MakeList() {
    list_ = std::make_unique<CDownloadingList>();
    return *list_;
  }

  CListElementUI* Row(int index) {
    return static_cast<CListElementUI*>(list_ui_->GetItemAt(index));
  }

  // Calls the page's draw callback directly instead of painting the window, so the row need not be
  // in view. The page must exist, but an index past the module's tasks is allowed as long as the
  // control still has that row.
  RecordingCanvas DrawRow(int index) {
    RecordingCanvas canvas;
    list_->DrawItem(canvas, list_ui_->GetItemRect(index), Row(index));
    return canvas;
  }

  // A point inside a row button, in window coordinates.
  POINT ButtonPoint(int index, int button) {
    // Column 4 holds the two buttons. Measured from its left edge, the first covers x 30 to 40 and
    // the second 50 to 60, so 35 and 55 are their middles, and 30 below the row's top lies inside
    // both.
    const int left = list_->GetColumnLeft(4);
    const int top = list_ui_->GetItemRect(index).top;
    return button == 1 ? POINT{left + 35, top + 30} : POINT{left + 55, top + 30};
  }

  // Lies in the name column, away from both row buttons, for events meant for the row itself.
  POINT PlainPoint(int index) {
    RECT rect = list_ui_->GetItemRect(index);
    return POINT{list_->GetColumnLeft(0) + 20, rect.top + 5};
  }

  void Fire(int index, const TEventUI& event) { list_ui_->FireItemEvent(index, event); }

  // Sends the notification that opens the menu for the current selection, without a mouse event
  // that might change it. The choice is handled before this returns, so a test that wants an item
  // picked must call ChooseNext beforehand.
  void ShowMenu(POINT point) {
    TNotifyUI msg;
    msg.sType = "menu";
    msg.pSender = list_ui_;
    msg.ptMouse = point;
    host_.main_frame().paint_manager().SendNotify(msg);
  }

  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const auto& box : host_.os().boxes()) texts.push_back(box.text);
    return texts;
  }

  // The order matters: members are destroyed in reverse, so the page goes first and can still
  // unhook itself from the host's controls and services, which must outlive it.
  TestHost host_;
  CListUI* list_ui_ = nullptr;
  CTabLayoutUI* tabs_ = nullptr;
  std::unique_ptr<CDownloadingList> list_;
};

TEST_F(DownloadingListTest, ConstructionSetsUpHeaderRowsAndList) {
  AddTask("a");
  AddTask("b");
  MakeList();
  EXPECT_EQ(list_ui_->GetCount(), 2);
  EXPECT_TRUE(list_ui_->IsMultiSelect());
  EXPECT_FALSE(list_ui_->IsShowCheckBox());
  EXPECT_EQ(list_ui_->GetSelectedItemBkColor(), 0xFFE3EEFBu);
  EXPECT_EQ(list_ui_->GetHotItemBkColor(), 0xFFF2F7FDu);
  EXPECT_EQ(list_ui_->GetListRenderCallback(), list_.get());

  CListHeaderUI* header = list_ui_->GetHeader();
  EXPECT_EQ(header->GetBkImage(), "img_uidown_headerbk.png");
  // The order is relied on elsewhere in these tests, which address columns by index: 0 name, 1
  // progress, 2 size, 3 speed, 4 the row buttons. The width is both the fixed and the minimum
  // width, while the maximum is 250 for all five.
  const std::pair<const char*, int> columns[] = {
      {"文件名称", 195}, {"进度", 60}, {"大小", 70}, {"速度", 95}, {"操作", 70}};
  ASSERT_EQ(header->GetCount(), 5);
  for (int i = 0; i < 5; ++i) {
    CListHeaderItemUI* item = header->GetHeaderItem(i);
    EXPECT_EQ(item->GetName(), columns[i].first);
    EXPECT_EQ(item->GetText(), columns[i].first);
    EXPECT_EQ(item->GetFixedWidth(), columns[i].second);
    EXPECT_EQ(item->GetMinWidth(), columns[i].second);
    EXPECT_EQ(item->GetMaxWidth(), 250);
    EXPECT_EQ(item->GetSepWidth(), 1);
    EXPECT_EQ(item->GetSepImage(), "list_netsong_headsep.png");
    EXPECT_EQ(item->GetNormalImage(), "list_netsong_head_1.png");
    EXPECT_EQ(item->GetHotImage(), "list_netsong_head_2.png");
    EXPECT_EQ(item->GetPushedImage(), "list_netsong_head_3.png");
  }

  // The header belongs to the list control and keeps its columns when the page goes, so a new page
  // has to notice them; adding its own again would give ten.
  list_.reset();
  MakeList();
  EXPECT_EQ(list_ui_->GetHeader()->GetCount(), 5) << "a second page adds no columns";
}

TEST_F(DownloadingListTest, AccelerationLabelAtStartNeedsVipAndSwitchedOn) {
  const struct {
    bool vip, on;
    const char* label;
  } cases[] = {{false, true, "加速"}, {true, false, "加速"}, {true, true, "已加速"}};
  for (const auto& c : cases) {
    host_.vip().vip = c.vip;
    host_.vip().accelerate_on = c.on;
    // The label is worked out during construction, so a changed flag needs a new page. Either flag
    // alone leaves the text that offers acceleration.
    list_.reset();
    MakeList();
    EXPECT_EQ(DownloadingListTestApi(*list_).accelerate_label(), c.label) << c.vip << c.on;
  }
}

TEST_F(DownloadingListTest, RowShowsNumberNameProgressSizeAndSpeed) {
  CSongInfoBase* task = AddTask("晴天", kDownStateDownloading, 37);
  task->SetSuffixText("[MV]");
  // The speed is in bytes per second: 1536 / 1024 gives the 1.50KB/s expected below.
  task->SetDownSpeed(1536);
  MakeList();
  RecordingCanvas canvas = DrawRow(0);
  const RECT row = list_ui_->GetItemRect(0);
  const int l0 = list_->GetColumnLeft(0);

  const DrawOp* number = canvas.FindText("01");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->font, "Main.PlayControl");
  EXPECT_EQ(number->color, 0xFFBABABAu);
  // The number's box starts 10 pixels into the name column and ends 15 before its right edge, so
  // with the width of 195 it runs from 10 to 180.
  EXPECT_EQ(number->rect, (RECT{l0 + 10, row.top, l0 + 195 - 15, row.bottom}));
  EXPECT_EQ(number->format, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);

  const DrawOp* name = canvas.FindText("晴天 - 周杰伦[MV]");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->font, "Default.FontName");
  EXPECT_EQ(name->color, 0xFF6A6A6Au);
  EXPECT_EQ(name->rect.left, l0 + 10 + canvas.MeasureText("01", "Main.PlayControl").cx)
      << "the name starts right after the measured number";

  const DrawOp* percent = canvas.FindText("37%");
  ASSERT_NE(percent, nullptr);
  EXPECT_EQ(percent->rect.left, list_->GetColumnLeft(1) + 10);
  const DrawOp* size = canvas.FindText("4.00MB");
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->rect.top, row.top + 5);
  const DrawOp* speed = canvas.FindText("1.50KB/s");
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->rect.left, list_->GetColumnLeft(3) + 20);
  EXPECT_EQ(RectWidth(speed->rect), list_->GetColumnWidth(3) - 20);

  // A plain row draws this image twice; selection adds a third, drawn before the others.
  EXPECT_EQ(canvas.Images("process_uidownload_bk.png").size(), 2u) << "an unselected row";
  ASSERT_EQ(canvas.Images("process_uidownload_progress.png").size(), 1u);
  const RECT fill = canvas.Images("process_uidownload_progress.png")[0]->rect;
  // The bar is inset by 15 pixels on both sides. Its fill is multiplied before it is divided,
  // since 37 / 100 in whole numbers would be 0; an inset width of 470, for example, gives 470 * 37
  // / 100 = 173 pixels.
  const int inset_width = RectWidth(row) - 30;
  EXPECT_EQ(fill, (RECT{row.left + 15, row.top, row.left + 15 + inset_width * 37 / 100,
                        row.bottom - 2}));
  EXPECT_EQ(canvas.Images("icon_uidownload_pause_1.png").size(), 1u);
  EXPECT_EQ(canvas.Images("icon_uidownload_delete_1.png").size(), 1u);
}

TEST_F(DownloadingListTest, ProgressBarIsEmptyAtZeroAndFullAtHundred) {
  AddTask("zero", kDownStateDownloading, 0);
  AddTask("full", kDownStateDownloading, 100);
  // Progress above 100 is capped, so 130 must fill the bar exactly as 100 does and not run past
  // its end.
  AddTask("over", kDownStateDownloading, 130);
  MakeList();
  EXPECT_TRUE(DrawRow(0).Images("process_uidownload_progress.png").empty());
  for (int index : {1, 2}) {
    RecordingCanvas canvas = DrawRow(index);
    auto bars = canvas.Images("process_uidownload_bk.png");
    auto fills = canvas.Images("process_uidownload_progress.png");
    ASSERT_EQ(bars.size(), 2u);
    ASSERT_EQ(fills.size(), 1u);
    // The second background image is the inset bar, the first belongs to the row; the fill has to
    // match the second.
    EXPECT_EQ(fills[0]->rect, bars[1]->rect) << "row " << index << " fills the inset bar";
  }
}

TEST_F(DownloadingListTest, StateColumnAndStartPauseImageFollowTheState) {
  // The last case is a state the page has no text for: the speed column stays empty and the button
  // falls back to the pause image. Failed and paused tasks offer start, and a waiting one offers
  // pause.
  const struct {
    int state;
    const char* text;
    DWORD color;
    const char* button;
  } cases[] = {
      {kDownStateWaiting, "等待中...", 0xFF6A6A6A, "icon_uidownload_pause_1.png"},
      {kDownStateFailed, "下载失败", 0xFF0066FF, "icon_uidownload_start_1.png"},
      {kDownStatePaused, "已暂停", 0xFF6A6A6A, "icon_uidownload_start_1.png"},
      {9, nullptr, 0, "icon_uidownload_pause_1.png"},
  };
  for (const auto& c : cases) AddTask("s", c.state);
  MakeList();
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    RecordingCanvas canvas = DrawRow(i);
    EXPECT_EQ(canvas.Images(cases[i].button).size(), 1u) << cases[i].state;
    const int left3 = list_->GetColumnLeft(3);
    const DrawOp* text = nullptr;
    // Picks the last text drawn at or right of the speed column. The buttons further right are
    // images, so a null result means that the column is empty.
    for (const DrawOp& op : canvas.ops()) {
      if (op.kind == DrawOp::Kind::kText && op.rect.left >= left3) text = &op;
    }
    if (!cases[i].text) {
      EXPECT_EQ(text, nullptr) << "state " << cases[i].state << " shows no text";
      continue;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, cases[i].text);
    EXPECT_EQ(text->color, cases[i].color);
    // State texts are indented by 30 pixels, whereas a speed figure starts at 20.
    EXPECT_EQ(text->rect.left, left3 + 30);
  }
}

TEST_F(DownloadingListTest, SelectedRowGetsTheBackgroundFirst) {
  AddTask("a");
  MakeList();
  list_ui_->SelectItem(0, false);
  RecordingCanvas canvas = DrawRow(0);
  ASSERT_FALSE(canvas.ops().empty());
  const RECT row = list_ui_->GetItemRect(0);
  // The selection background has to be the first operation, because it would cover whatever was
  // drawn before it. It ends one pixel above the bottom of the row.
  EXPECT_EQ(canvas.ops()[0].image, "process_uidownload_bk.png");
  EXPECT_EQ(canvas.ops()[0].rect, (RECT{row.left, row.top, row.right, row.bottom - 1}));
  EXPECT_EQ(canvas.Images("process_uidownload_bk.png").size(), 3u);
}

TEST_F(DownloadingListTest, RowsWithoutTaskOrLocalFileDrawNothing) {
  CSongInfoBase* task = AddTask("a");
  AddTask("b");
  MakeList();
  // Two ways for a row to have nothing to show. Here the task exists but has lost its local file
  // record; below, the task is gone while its row remains, because RemoveTaskAt raises no event.
  // Drawing therefore has to check the index against the module's count.
  task->SetLocalRes(nullptr);
  EXPECT_TRUE(DrawRow(0).ops().empty());
  host_.download().RemoveTaskAt(kDownloading, 1);
  EXPECT_TRUE(DrawRow(1).ops().empty()) << "row 1 is past the module's count now";
}

TEST_F(DownloadingListTest, ButtonsAreHitOnlyInsideTheirRectangles) {
  AddTask("a");
  AddTask("b");
  MakeList();
  const int left = list_->GetColumnLeft(4);
  const int top = list_ui_->GetItemRect(1).top;
  // Offsets from column 4 and from the top of the row. The edges tried as hits, such as x 30 and
  // 40 for the first button, count as inside, while one pixel further (41, or y 24) misses, and x
  // 45 falls in the gap. Row 1 is used so that the row's own offset is part of the test.
  const struct {
    POINT point;
    int button;
  } cases[] = {
      {{left + 30, top + 25}, 1}, {{left + 40, top + 38}, 1}, {{left + 41, top + 30}, 0},
      {{left + 35, top + 24}, 0}, {{left + 50, top + 27}, 2}, {{left + 60, top + 37}, 2},
      {{left + 55, top + 38}, 0}, {{left + 45, top + 30}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(list_->HitTestButton(1, c.point), c.button)
        << c.point.x - left << "," << c.point.y - top;
  }
}

TEST_F(DownloadingListTest, FewerThanFiveColumnsNeverHitAButton) {
  AddTask("a", kDownStatePaused);
  MakeList();
  CListHeaderUI* header = list_ui_->GetHeader();
  // Taken while column 4 still exists, since the point is computed from that column's left edge.
  // The task is paused, so a wrong hit would show up as a StartTasks call.
  const POINT point = ButtonPoint(0, 1);
  header->Remove(header->GetHeaderItem(4));
  EXPECT_EQ(list_->HitTestButton(0, point), 0);
  Fire(0, Event(UIEVENT_BUTTONUP, point));
  EXPECT_FALSE(host_.download().Called("StartTasks"));
  EXPECT_TRUE(DrawRow(0).Images("icon_uidownload_start_1.png").empty());
}

TEST_F(DownloadingListTest, RowButtonsStartPauseAndDeleteWithoutAsking) {
  AddTask("playing", kDownStateDownloading);
  AddTask("paused", kDownStatePaused);
  AddTask("failed", kDownStateFailed);
  MakeList();
  // The first button does the opposite of the row's state: the running task is paused, the paused
  // and the failed one are started. The row index travels to the module as text.
  Fire(0, Event(UIEVENT_BUTTONUP, ButtonPoint(0, 1)));
  Fire(1, Event(UIEVENT_BUTTONUP, ButtonPoint(1, 1)));
  Fire(2, Event(UIEVENT_BUTTONUP, ButtonPoint(2, 1)));
  EXPECT_EQ(host_.download().Last("PauseTasks")->args[0], "0");
  auto starts = host_.download().Named("StartTasks");
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].args, (std::vector<std::string>{"1", kDownloading}));
  EXPECT_EQ(starts[1].args, (std::vector<std::string>{"2", kDownloading}));

  Fire(1, Event(UIEVENT_BUTTONUP, ButtonPoint(1, 2)));
  EXPECT_EQ(host_.download().Last("RemoveTasks")->args,
            (std::vector<std::string>{kDownloading, "1"}));
  EXPECT_TRUE(host_.os().boxes().empty()) << "the row button deletes at once";
  // The checked count is corrected after a confirmed delete by key, but not after a delete by the
  // row button.
  EXPECT_FALSE(host_.download().Called("AdjustCheckedCount"));
}

TEST_F(DownloadingListTest, DeleteKeyAsksNamingTheSongAndDeletesOnConfirm) {
  AddTask("晴天");
  AddTask("七里香", kDownStateWaiting, 0, "");
  MakeList();
  // With an artist the text reads "artist - song", the reverse of the row's "song - artist";
  // without one the dash is left out as well.
  const struct {
    int row;
    const char* text;
  } cases[] = {{0, "当前歌曲：周杰伦 - 晴天\n还未下载完毕，确定要删除任务吗？"},
               {1, "当前歌曲：七里香\n还未下载完毕，确定要删除任务吗？"}};
  for (const auto& c : cases) {
    list_ui_->SelectItem(c.row, false);
    Fire(c.row, Event(UIEVENT_KEYDOWN, {}, kDeleteKey));
    ASSERT_NE(host_.os().last_box(), nullptr);
    EXPECT_EQ(host_.os().last_box()->text, c.text);
    EXPECT_EQ(host_.os().last_box()->caption, "删除");
    EXPECT_EQ(host_.os().last_box()->width, 300);
    EXPECT_EQ(host_.os().last_box()->height, 154);
  }
  EXPECT_FALSE(host_.download().Called("RemoveTasks")) << "unanswered boxes refuse";

  // The answer has to be queued before the key event, because the box is opened and answered while
  // Fire is still running. A box without a queued answer counts as a refusal, as the loop above
  // relies on.
  host_.os().AnswerNextBox(3);
  list_ui_->SelectItem(0, false);
  Fire(0, Event(UIEVENT_KEYDOWN, {}, kDeleteKey));
  EXPECT_EQ(host_.download().Last("RemoveTasks")->args,
            (std::vector<std::string>{kDownloading, "0"}));
  EXPECT_EQ(host_.download().Last("AdjustCheckedCount")->args,
            (std::vector<std::string>{kDownloading, "-1"}));
}

TEST_F(DownloadingListTest, DoubleClickPausesRunningTasksAndStartsStoppedOnes) {
  const struct {
    int state;
    const char* call;
  } cases[] = {{kDownStateDownloading, "PauseTasks"},
               {kDownStateWaiting, "PauseTasks"},
               {kDownStateFailed, "StartTasks"},
               {kDownStatePaused, "StartTasks"}};
  for (const auto& c : cases) AddTask("t", c.state);
  MakeList();
  for (int i = 0; i < 4; ++i) {
    // Cleared for each row, so that Called speaks for this double click and not for an earlier
    // one.
    host_.download().ClearCalls();
    Fire(i, Event(UIEVENT_DBLCLICK, PlainPoint(i)));
    ASSERT_TRUE(host_.download().Called(cases[i].call)) << cases[i].state;
    EXPECT_EQ(host_.download().Last(cases[i].call)->args[0], std::to_string(i));
  }
  host_.download().ClearCalls();
  // The first task is running, so a double click handled as one on the row would pause it. Buttons
  // respond to button-up, and the double click must add nothing there.
  Fire(0, Event(UIEVENT_DBLCLICK, ButtonPoint(0, 2)));
  EXPECT_FALSE(host_.download().Called("PauseTasks")) << "a double click on a button";
}

TEST_F(DownloadingListTest, ToolTipsNameTheButtonOrDescribeTheTask) {
  CSongInfoBase* task = AddTask("晴天", kDownStateWaiting);
  task->SetAlbum("叶惠美");
  AddTask("b", kDownStatePaused);
  MakeList();
  // The tip names what a click would do: the waiting task in row 0 can be paused, and the paused
  // one in row 1 can be started.
  EXPECT_EQ(list_ui_->GetItemToolTip(0, ButtonPoint(0, 1)), "暂停下载");
  EXPECT_EQ(list_ui_->GetItemToolTip(1, ButtonPoint(1, 1)), "开始下载");
  EXPECT_EQ(list_ui_->GetItemToolTip(0, ButtonPoint(0, 2)), "删除任务");
  EXPECT_EQ(list_ui_->GetItemToolTip(0, PlainPoint(0)),
            "歌名:  晴天\n歌手:  周杰伦\n专辑:  叶惠美\n大小:  4.00MB");
}

TEST_F(DownloadingListTest, HoverDrawsTheLinkAndLightsTheButtonUnderThePointer) {
  AddTask("a");
  AddTask("b");
  MakeList();
  EXPECT_TRUE(DrawRow(0).Images("icon_uidownload_pause_2.png").empty());
  // The move notes the row and the pointer position and marks the row for repainting; the lit
  // button and the link appear at the next draw.
  Fire(0, Event(UIEVENT_MOUSEMOVE, ButtonPoint(0, 1)));
  EXPECT_EQ(ListTestApi(*list_ui_).invalidated_rows().back(), 0);

  RecordingCanvas canvas = DrawRow(0);
  EXPECT_EQ(canvas.Images("icon_uidownload_pause_2.png").size(), 1u);
  EXPECT_EQ(canvas.Images("icon_uidownload_delete_1.png").size(), 1u);
  const DrawOp* link = canvas.FindText("加速");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->font, "Default.Underline");
  // The page stores the link's rectangle while drawing the hovered row and uses it later to
  // recognise a click, so it has to equal what was drawn.
  EXPECT_EQ(link->rect, DownloadingListTestApi(*list_).link_rect());
  EXPECT_EQ(DrawRow(1).FindText("加速"), nullptr) << "only the row under the pointer";

  // Still the same row: moving from one button to the other must put the first back to its normal
  // image.
  Fire(0, Event(UIEVENT_MOUSEMOVE, ButtonPoint(0, 2)));
  canvas = DrawRow(0);
  EXPECT_EQ(canvas.Images("icon_uidownload_pause_1.png").size(), 1u);
  EXPECT_EQ(canvas.Images("icon_uidownload_delete_2.png").size(), 1u);
}

class AccelerationTest : public DownloadingListTest {
 protected:
  // Hovers row `index`, draws it so that the link exists, and clicks the link.
  void ClickLink(int index) {
    Fire(index, Event(UIEVENT_MOUSEMOVE, PlainPoint(index)));
    DrawRow(index);
    // Read after the draw, which sets it. One pixel in from the corner avoids depending on how the
    // edge itself is treated.
    const RECT link = DownloadingListTestApi(*list_).link_rect();
    Fire(index, Event(UIEVENT_BUTTONUP, POINT{link.left + 1, link.top + 1}));
  }
};

TEST_F(AccelerationTest, NonVipUserGetsTheGuide) {
  AddTask("a");
  MakeList();
  // The probe has to be in place before the click, or the message would go by unrecorded.
  MessageProbe& vip = host_.Probe("modvipobserver");
  ClickLink(0);
  host_.RunUntilIdle();
  ASSERT_EQ(vip.messages().size(), 1u);
  const ProbedMessage& m = vip.messages()[0];
  EXPECT_EQ(m.id, vip_events::VipNotice8.id);
  ASSERT_EQ(m.args.size(), 2u);
  // Arguments are read back by exact type, so a receiver asking for the enum would get null if a
  // plain int were sent.
  ASSERT_NE(m.args[0].As<VipNoticeCode>(), nullptr) << "the first argument is the enum";
  EXPECT_EQ(*m.args[0].As<VipNoticeCode>(), kVipNoticeAccelerateGuide);
  EXPECT_EQ(*m.args[1].As<int>(), 0);
  EXPECT_FALSE(host_.vip().Called("SwitchAccelerateOn"));
}

TEST_F(AccelerationTest, VipUserSwitchesAccelerationOn) {
  host_.vip().vip = true;
  AddTask("a");
  MakeList();
  // The label follows the result of the switch call and not the click, so the first attempt must
  // leave the offer standing.
  host_.vip().switch_result = false;
  ClickLink(0);
  EXPECT_EQ(DownloadingListTestApi(*list_).accelerate_label(), "加速")
      << "a failed switch changes nothing";
  host_.vip().switch_result = true;
  ClickLink(0);
  EXPECT_EQ(DownloadingListTestApi(*list_).accelerate_label(), "已加速");
}

TEST_F(AccelerationTest, OnlyDownloadingTasksAccelerate) {
  // With VIP set, the paused state is the one thing that can hold the switch back; the guide for
  // other users must not go out either.
  host_.vip().vip = true;
  AddTask("a", kDownStatePaused);
  MakeList();
  MessageProbe& vip = host_.Probe("modvipobserver");
  ClickLink(0);
  host_.RunUntilIdle();
  EXPECT_FALSE(host_.vip().Called("SwitchAccelerateOn"));
  EXPECT_TRUE(vip.messages().empty());
}

TEST_F(DownloadingListTest, ToolbarButtonsActOnAllRows) {
  AddTask("a");
  AddTask("b");
  MakeList();
  MessageProbe& download = host_.Probe("moddownloadobserver");

  ASSERT_TRUE(host_.Click("downloadstartall"));
  // Nothing is selected here, so the indices show that the toolbar takes all rows, joined by
  // commas.
  EXPECT_EQ(host_.download().Last("StartTasks")->args,
            (std::vector<std::string>{"0,1", kDownloading}));
  ASSERT_TRUE(host_.Click("downloadpauseall"));
  EXPECT_EQ(host_.download().Last("PauseTasks")->args[0], "0,1");

  // No answer is queued, so the box is refused and nothing may be removed.
  ASSERT_TRUE(host_.Click("downloaddeleteall"));
  EXPECT_EQ(host_.os().last_box()->text, "还未下载完毕，确定要全部删除任务吗？");
  EXPECT_FALSE(host_.download().Called("RemoveTasks"));

  ASSERT_TRUE(host_.Click("downloadsetting"));
  EXPECT_EQ(host_.main_frame().calls().back(), "ShowSettingsPage(4,-1,-1)");
  auto stats = host_.LogsOf("Statistics.txt");
  ASSERT_FALSE(stats.empty());
  EXPECT_EQ(stats.back().tag, "SHOWSETTING");
  EXPECT_EQ(stats.back().text, "SHOW:1");

  ASSERT_TRUE(host_.Click("btn_Downloading"));
  EXPECT_EQ(host_.download().Last("ShowSongList")->args[0], kDownloading);

  // Drops earlier messages, so that the checks below concern this click. The notice is queued and
  // reaches observers once the loop runs, so code after the click cannot count on its effect yet.
  download.Clear();
  ASSERT_TRUE(host_.Click("downloadshutdown"));
  EXPECT_TRUE(download.WithId(download_events::ShutDownNotify.id).empty()) << "posted, not sent";
  host_.RunUntilIdle();
  auto shutdown = download.WithId(download_events::ShutDownNotify.id);
  ASSERT_EQ(shutdown.size(), 1u);
  ASSERT_NE(shutdown[0].args[0].As<ShutDownNotifyCode>(), nullptr);
  EXPECT_EQ(*shutdown[0].args[0].As<ShutDownNotifyCode>(), kShutDownOpenSettings);
}

TEST_F(DownloadingListTest, HeaderClickSortsByTheColumnText) {
  MakeList();
  // A header item's name is its caption, so the click is matched by text and not by position;
  // changing a caption means changing this mapping too. The column of row buttons has no sort key
  // of its own and passes -1.
  const std::pair<const char*, const char*> cases[] = {
      {"文件名称", "0"}, {"进度", "1000"}, {"速度", "1001"}, {"大小", "1003"}, {"操作", "-1"}};
  for (const auto& [column, key] : cases) {
    ASSERT_TRUE(host_.Click(column)) << column;
    EXPECT_EQ(host_.download().Last("SortSongList")->args,
              (std::vector<std::string>{kDownloading, key}));
  }
}

TEST_F(DownloadingListTest, ASecondClickOnAHeaderReversesTheRows) {
  AddTask("b");
  AddTask("a");
  AddTask("c");
  MakeList();
  // Sorting happens in the module's own list, so the order is read there and not from the control.
  // The third click returns to ascending, which shows that the direction toggles.
  CSongListBase* tasks = host_.download().List(kDownloading);
  const std::vector<std::string> ascending = {"a", "b", "c"};
  const std::vector<std::string> descending = {"c", "b", "a"};
  for (const auto& expected : {ascending, descending, ascending}) {
    ASSERT_TRUE(host_.Click("文件名称"));
    std::vector<std::string> names;
    for (CSongInfoBase* task : tasks->GetSongInfoVector()) names.push_back(task->GetSongName());
    EXPECT_EQ(names, expected);
  }
}

TEST_F(DownloadingListTest, CheckAndSelectReachTheTaskAndTheModule) {
  AddTask("a");
  CSongInfoBase* second = AddTask("b");
  MakeList();
  // A click on the check mark flips the flag on the task itself, so the same click again clears
  // it.
  list_ui_->ClickItemCheck(1);
  EXPECT_TRUE(second->IsChecked());
  list_ui_->ClickItemCheck(1);
  EXPECT_FALSE(second->IsChecked());

  // Pressing the mouse on a row hands the selection to the module as a list of indices, here just
  // the one row.
  Fire(1, Event(UIEVENT_BUTTONDOWN, PlainPoint(1)));
  EXPECT_EQ(host_.download().Last("HandleListSelection")->args,
            (std::vector<std::string>{kDownloading, "1"}));
}

class DownloadingMenuTest : public DownloadingListTest {
 protected:
  // Reads the last menu shown, in a fixed order: start, pause and delete for the selection, the
  // same three for all rows, then settings. A missing item counts as disabled, and without a menu
  // the result is empty, so a comparison fails instead of crashing.
  std::vector<bool> Enabled() {
    const ShownMenu* menu = host_.menus().last();
    std::vector<bool> enabled;
    if (!menu) return enabled;
    for (int id : {40000, 40001, 40002, 40003, 40004, 40005, 40007}) {
      // FindItem is not const, but the shown menu is reached through a const pointer; the cast is
      // used for looking up only.
      const JxMenuItem* item = const_cast<CMenuUI&>(menu->menu).FindItem(id);
      enabled.push_back(item && item->IsEnabled());
    }
    return enabled;
  }
};

TEST_F(DownloadingMenuTest, ItemsAndPlaceOnScreen) {
  AddTask("a");
  MakeList();
  Fire(0, Event(UIEVENT_RBUTTONDOWN, POINT{40, 120}));
  const ShownMenu* menu = host_.menus().last();
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> texts;
  for (const JxMenuItem& item : menu->menu.Items()) {
    texts.push_back(item.IsSeparator() ? "-" : item.GetText());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"启动任务", "暂停任务", "删除任务", "-", "全部启动",
                                             "全部暂停", "全部删除", "-", "下载设置"}));
  RECT window;
  ASSERT_TRUE(::GetWindowRect(host_.main_frame().GetMainWnd(), &window));
  // The event carries window coordinates while the menu needs screen coordinates, so the window's
  // corner is added: a window at (100, 50) would place the menu at (140, 170).
  EXPECT_EQ(menu->point, (POINT{window.left + 40, window.top + 120}));
}

TEST_F(DownloadingMenuTest, EnablingFollowsTheSelectedStates) {
  const int states[] = {kDownStateDownloading, kDownStateDownloading, kDownStateWaiting,
                        kDownStatePaused,      kDownStatePaused,      kDownStateFailed};
  for (int state : states) AddTask("t", state);
  MakeList();
  // Start is off when the selected tasks share the state downloading or waiting, and pause is off
  // when they are all paused. A mix of states leaves both on, even paused with failed in {4, 5}.
  // With no selection the first three are off, but the commands for all rows stay on.
  const struct {
    std::vector<int> rows;
    std::vector<bool> enabled;
  } cases[] = {
      {{0, 1}, {false, true, true, true, true, true, true}},
      {{2}, {false, true, true, true, true, true, true}},
      {{3, 4}, {true, false, true, true, true, true, true}},
      {{0, 2}, {true, true, true, true, true, true, true}},
      {{4, 5}, {true, true, true, true, true, true, true}},
      {{}, {false, false, false, true, true, true, true}},
  };
  for (const auto& c : cases) {
    list_ui_->SetSelectedIndices(c.rows);
    ShowMenu(POINT{10, 10});
    EXPECT_EQ(Enabled(), c.enabled) << ::testing::PrintToString(c.rows);
  }
}

TEST_F(DownloadingMenuTest, EmptyListOffersOnlySettings) {
  MakeList();
  // With no tasks even the commands for all rows are off, unlike the case above where rows exist
  // but none is selected.
  ShowMenu(POINT{10, 10});
  EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, false, false, false, false, true}));
}

TEST_F(DownloadingMenuTest, CommandsActOnTheSelectionOrOnAll) {
  AddTask("a");
  AddTask("b");
  AddTask("c", kDownStatePaused);
  MakeList();
  // The order is deliberate: the selection reaches the module as given, "2,0", whereas the
  // commands for all rows count up from 0.
  list_ui_->SetSelectedIndices({2, 0});
  const struct {
    int id;
    const char* call;
    std::vector<std::string> args;
  } cases[] = {
      {40000, "StartTasks", {"2,0", kDownloading}},
      {40001, "PauseTasks", {"2,0"}},
      {40003, "StartTasks", {"0,1,2", kDownloading}},
      {40004, "PauseTasks", {"0,1,2"}},
  };
  for (const auto& c : cases) {
    host_.download().ClearCalls();
    // Must come before ShowMenu, which opens the menu and carries out the choice before it
    // returns.
    host_.menus().ChooseNext(c.id);
    ShowMenu(POINT{10, 10});
    ASSERT_TRUE(host_.download().Called(c.call)) << c.id;
    EXPECT_EQ(host_.download().Last(c.call)->args, c.args) << c.id;
  }

  host_.os().AnswerNextBox(3);
  host_.menus().ChooseNext(40002);
  ShowMenu(POINT{10, 10});
  EXPECT_EQ(host_.os().last_box()->text, "还未下载完毕，确定要删除任务吗？")
      << "several tasks are not named";
  EXPECT_EQ(host_.download().Last("RemoveTasks")->args,
            (std::vector<std::string>{kDownloading, "2,0"}));
  // Of three tasks, 2 and 0 were removed, which leaves one.
  EXPECT_EQ(host_.download().List(kDownloading)->GetSongInfoVector().size(), 1u)
      << "the removed rows left the list";

  AddTask("d");
  // No answer is queued for this box, so it is refused; the text alone is checked.
  host_.menus().ChooseNext(40005);
  ShowMenu(POINT{10, 10});
  EXPECT_EQ(host_.os().last_box()->text, "还未下载完毕，确定要全部删除任务吗？");

  host_.menus().ChooseNext(40007);
  ShowMenu(POINT{10, 10});
  EXPECT_EQ(host_.main_frame().calls().back(), "ShowSettingsPage(4,-1,-1)");
}

TEST_F(DownloadingListTest, RefreshPanelShowsTheEmptyPageAndLoadsItWhenOnline) {
  MakeList();
  MessageProbe& download = host_.Probe("moddownloadobserver");
  // With no tasks the page asks for the empty page to be created and shown at once, but asks for
  // its loading 100 ms later. The steps of 99 and 1 ms pin down that delay.
  list_->RefreshPanel();
  EXPECT_EQ(host_.RightPage(), "downloademptywnd");
  EXPECT_EQ(download.TextsOf(download_events::PageCreate.id),
            (std::vector<std::string>{"DownloadEmpty"}));
  EXPECT_TRUE(download.WithId(download_events::PageReload.id).empty());
  auto shows = download.WithId(download_events::PageShow.id);
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0].Text(0), "downloademptywnd");
  // The observer reads the flag by type, so an int in its place would not be found.
  ASSERT_NE(shows[0].args[1].As<bool>(), nullptr) << "the shown flag is a bool";
  EXPECT_TRUE(*shows[0].args[1].As<bool>());
  host_.AdvanceBy(std::chrono::milliseconds(99));
  EXPECT_TRUE(download.WithId(download_events::PageReload.id).empty());
  host_.AdvanceBy(std::chrono::milliseconds(1));
  EXPECT_EQ(download.TextsOf(download_events::PageReload.id),
            (std::vector<std::string>{"DownloadEmpty"}));
  for (const ProbedMessage& m : download.messages()) {
    EXPECT_NE(m.args[0].As<std::string>(), nullptr) << "page names travel as strings: " << m.id;
  }

  download.Clear();
  // Without a connection the empty page still comes to the front, but neither its creation nor its
  // loading is requested.
  host_.net().connected = false;
  list_->RefreshPanel();
  host_.RunUntilIdle();
  EXPECT_TRUE(download.WithId(download_events::PageCreate.id).empty())
      << "offline: nothing is loaded";
  EXPECT_TRUE(download.WithId(download_events::PageReload.id).empty());

  download.Clear();
  // Once a task exists the downloading panel returns, and observers are told that the empty page
  // is hidden.
  AddTask("a");
  list_->RefreshPanel();
  EXPECT_EQ(host_.RightPage(), "downloadingpanel");
  ASSERT_EQ(download.WithId(download_events::PageShow.id).size(), 1u);
  EXPECT_EQ(download.WithId(download_events::PageShow.id)[0].Text(1), "false");
}

TEST_F(DownloadingListTest, LastTaskFinishingShowsAndLoadsTheEmptyPage) {
  AddTask("a");
  MakeList();
  // A real empty page takes part here, so the messages have a receiver and the whole path can be
  // followed, from the last task leaving to the HTML view loading.
  CDownloadEmptyWnd empty;
  // The module has to change before the event is raised, because the page counts the module's
  // tasks again when the event arrives.
  host_.download().RemoveTaskAt(kDownloading, 0);
  host_.download_events().TasksMoved(kDownloading, {0}, kListDownloaded, 0);
  EXPECT_EQ(host_.RightPage(), "downloademptywnd");
  EXPECT_EQ(list_ui_->GetCount(), 0);
  ScriptedHtmlView* view = host_.html().ViewOf(&empty);
  ASSERT_NE(view, nullptr) << "the empty page was created";
  // The view exists at once, but it navigates only after the 100 ms delay has passed.
  EXPECT_FALSE(view->Called("Navigate"));
  host_.AdvanceBy(std::chrono::milliseconds(100));
  EXPECT_EQ(view->Count("Navigate"), 1);
  EXPECT_EQ(view->Last("Show")->args[0], "1");
}

TEST_F(DownloadingListTest, NavigationCountsTheTasksHeldAtStart) {
  AddTask("a");
  AddTask("b");
  MakeList();
  // No event was raised, so the count in the button text comes from construction.
  EXPECT_EQ(host_.Find("btn_Downloading")->GetText(), "下载中(2)");
}

TEST_F(DownloadingListTest, InsertAndDeleteSwitchPagesOnlyFromTheOtherState) {
  MakeList();
  // Starts from the empty page, the one case here in which an insertion may bring the downloading
  // panel to the front.
  tabs_->SelectItem("downloademptywnd");
  AddTask("a");
  host_.download_events().TaskInserted(kDownloading, 0, 0, std::string());
  EXPECT_EQ(host_.RightPage(), "downloadingpanel");
  EXPECT_EQ(list_ui_->GetCount(), 1);
  EXPECT_EQ(host_.Find("btn_Downloading")->GetText(), "下载中(1)");

  tabs_->SelectItem("DownloadArea");
  host_.download().RemoveTaskAt(kDownloading, 0);
  host_.download_events().TasksDeleted(kDownloading, std::vector<int>{0});
  EXPECT_EQ(host_.RightPage(), "DownloadArea") << "another page in front stays";
  // At zero the button drops the bracketed number instead of showing (0).
  EXPECT_EQ(host_.Find("btn_Downloading")->GetText(), "下载中");
  EXPECT_EQ(list_ui_->GetCount(), 0);

  // The module now holds a task for which this list got no event, so a page that reacted to the
  // other list's insertion would show one row.
  AddTask("b");
  host_.download_events().TaskInserted(std::string(kListDownloaded), 0, 0, std::string());
  EXPECT_EQ(list_ui_->GetCount(), 0) << "another list's insertion";
}

TEST_F(DownloadingListTest, ProgressRepaintsOnlyItsRow) {
  for (int i = 0; i < 50; ++i) AddTask("t");
  MakeList();
  // Forgets the repaints recorded so far, so that the lists below hold just the rows touched by
  // the events that follow.
  ListTestApi(*list_ui_).ClearInvalidatedRows();
  host_.download_events().TaskProgress(kDownloading, 7, 1, 2, 3);
  EXPECT_EQ(ListTestApi(*list_ui_).invalidated_rows(), (std::vector<int>{7}));
  host_.download_events().TaskStateChanged(kDownloading, 3);
  // Rows 4 and 9 are repainted although the list name matches nothing: the page does not filter
  // this event by name, unlike the insertions and selections tested elsewhere.
  host_.download_events().TasksStateChanged("any", std::vector<int>{4, 9});
  host_.download_events().TasksUpdated(kDownloading, std::vector<int>{12});
  EXPECT_EQ(ListTestApi(*list_ui_).invalidated_rows(), (std::vector<int>{7, 3, 4, 9, 12}));
}

TEST_F(DownloadingListTest, DailyLimitErrorTellsTheUser) {
  AddTask("a");
  MakeList();
  // Of the two error codes tried, 3 stays silent and 4 brings up the box about the daily limit.
  host_.download_events().TaskError(kDownloading, 0, 3);
  EXPECT_TRUE(host_.os().boxes().empty());
  host_.download_events().TaskError(kDownloading, 0, 4);
  ASSERT_EQ(host_.os().boxes().size(), 1u);
  const auto& box = host_.os().boxes()[0];
  EXPECT_EQ(box.text, "您今天下载的歌曲超过了2000首，请明天再下载。");
  EXPECT_EQ(box.caption, "Jx提示");
  EXPECT_EQ(box.width, 300);
  EXPECT_EQ(box.height, 145);
}

TEST_F(DownloadingListTest, TasksSelectScrollsASingleRowIntoView) {
  for (int i = 0; i < 200; ++i) AddTask("t");
  MakeList();
  host_.download_events().TasksSelect(kDownloading, std::vector<int>{150});
  auto [first, last] = list_ui_->GetVisibleRange();
  // The visible range is half open: last is one past the final row in view, so a row equal to it
  // is not visible.
  EXPECT_TRUE(150 >= first && 150 < last);
  EXPECT_EQ(list_ui_->GetSelectedIndices(), (std::vector<int>{150}));
  host_.download_events().TasksSelect(kDownloading, std::vector<int>{1, 2});
  EXPECT_EQ(list_ui_->GetSelectedIndices(), (std::vector<int>{1, 2}));
  // A selection meant for the other list must leave this one's selection as it was.
  host_.download_events().TasksSelect(std::string(kListDownloaded), std::vector<int>{3});
  EXPECT_EQ(list_ui_->GetSelectedIndices(), (std::vector<int>{1, 2}));
}

TEST_F(DownloadingListTest, ShowListSelectsTheNavigationOnlyForItsList) {
  AddTask("a");
  MakeList();
  auto* nav = host_.Find<COptionUI>("btn_Downloading");
  list_ui_->SelectItem(0, false);
  // Another page is put in front and a row is selected first, so that each effect of ShowList can
  // be seen: the navigation button is selected, the row selection is cleared and the panel comes
  // forward.
  tabs_->SelectItem("DownloadArea");
  host_.download_events().ShowList("DownloadAreaPanel");
  EXPECT_FALSE(nav->IsSelected());
  host_.download_events().ShowList(kDownloading);
  EXPECT_TRUE(nav->IsSelected());
  EXPECT_TRUE(list_ui_->GetSelectedIndices().empty());
  EXPECT_EQ(host_.RightPage(), "downloadingpanel");

  // The cast gives the null argument its pointer type, which a bare nullptr would not have.
  // Showing a local music list takes the selection away from this navigation button.
  host_.local_music_events().ShowLocalList(static_cast<CSongListBase*>(nullptr));
  EXPECT_FALSE(nav->IsSelected());
}

TEST_F(DownloadingListTest, VipMessagesUpdateTheLinkText) {
  MakeList();
  // The VIP flag is not set here, so on this event the label follows the acceleration switch
  // alone, while at construction both are needed.
  host_.vip().accelerate_on = true;
  host_.vip_events().VipInfoChanged();
  EXPECT_EQ(DownloadingListTestApi(*list_).accelerate_label(), "已加速");
  // The value carried by the event decides: the service still reports acceleration as on, yet the
  // label goes back to the offer.
  host_.vip_events().VipAccelerateChanged(false);
  EXPECT_EQ(DownloadingListTestApi(*list_).accelerate_label(), "加速");
  host_.vip_events().VipAccelerateChanged(true);
  EXPECT_EQ(DownloadingListTestApi(*list_).accelerate_label(), "已加速");
  // With the VIP module gone there is nobody to ask, and the label falls back to the offer instead
  // of keeping its last text.
  host_.RemoveModule("modvip");
  host_.vip_events().VipInfoChanged();
  EXPECT_EQ(DownloadingListTestApi(*list_).accelerate_label(), "加速");
}

TEST_F(DownloadingListTest, ReconnectRestartsTasksThatWereRunning) {
  AddTask("a");
  AddTask("b");
  MakeList();
  host_.download().ClearCalls();
  host_.download().SetIdle(1);
  host_.net_check_events().NetCheckResult(true);
  EXPECT_FALSE(host_.download().Called("PauseTasks")) << "nothing was running";

  host_.download().SetIdle(0);
  host_.net_check_events().NetCheckResult(false);
  host_.net_check_events().NetCheckResult(true);
  // The log was not cleared after the idle round, so it holds that round's calls too. When tasks
  // were running they are paused before they are started, over all rows.
  EXPECT_EQ(host_.download().Texts(),
            (std::vector<std::string>{"IsDownloadIdle()", "IsDownloadIdle()", "PauseTasks(0,1)",
                                      "StartTasks(0,1," + kDownloading + ")"}));
}

TEST_F(DownloadingListTest, DestroyedPageLeavesNoCallbacksOrRoutes) {
  // Counted before the page exists, so an equal number afterwards shows that the page took back
  // the routes it had added.
  const int routes = host_.main_frame().NotifierCount();
  AddTask("a");
  MakeList();
  EXPECT_GT(host_.main_frame().NotifierCount(), routes);
  list_.reset();
  EXPECT_EQ(host_.main_frame().NotifierCount(), routes);
  EXPECT_EQ(list_ui_->GetListRenderCallback(), nullptr);
  EXPECT_EQ(list_ui_->GetListEventCallback(), nullptr);
  // A handler left behind would now run on a destroyed object. The click below still reports
  // success because the button belongs to the window, but nothing handles it any more.
  host_.download_events().TaskProgress(kDownloading, 0, 1, 2, 3);
  host_.net_check_events().NetCheckResult(true);
  EXPECT_TRUE(host_.Click("downloadstartall"));
  EXPECT_FALSE(host_.download().Called("StartTasks"));
}

TEST_F(DownloadingListTest, HundredThousandTasksGetPlainRows) {
  CSongListBase* tasks = host_.download().List(kDownloading);
  CSongInfoBase* task = AddTask("same");
  // One task is repeated 100000 times, which gives the page that many rows without creating that
  // many objects.
  tasks->GetSongInfoVector().assign(100000, task);
  MakeList();
  EXPECT_EQ(list_ui_->GetCount(), 100000);
  RecordingCanvas canvas;
  // Paints through the window and not through DrawRow, so that the control itself chooses which
  // rows to draw.
  host_.main_frame().paint_manager().Paint(canvas);
  int numbers = 0;
  for (const std::string& text : canvas.Texts()) {
    if (text == "same - 周杰伦") ++numbers;
  }
  auto [first, last] = list_ui_->GetVisibleRange();
  EXPECT_EQ(numbers, last - first) << "only the rows in view are drawn";
}

}  // namespace
