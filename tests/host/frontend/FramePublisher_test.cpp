/*
 * Drives the publisher over a toolkit dialog, a fake tab and a clock moved by hand, and checks
 * which frames and layouts go out. SetUp leaves one frame sent and unacknowledged, and the tests
 * start from there: a change is painted when the loop runs, but the window's next frame waits
 * until Ack returns the number of the last one. Layouts carry window places, text boxes and the
 * balloon; the tests of the latter two advance the clock by kSweepMs to get a fresh one.
 */
#include "FramePublisher.h"

#include <gtest/gtest.h>

#include <memory>

#include "../../support/BallonWndTestApi.h"
#include "FakeClientLink.h"
#include "SkinnedDialog.h"
#include "ToolkitWindows.h"
#include "jxlib/JsonText.h"
#include "os/UiLoop.h"
#include "ui/BallonWnd.h"
#include "ui/Control.h"

namespace frontend {
namespace {

class FramePublisherTest : public testing::Test {
 protected:
  void SetUp() override {
    // The dialog is up before the publisher starts, so running the loop to idle sends exactly one
    // frame and one layout, which the counts in the tests build on.
    ASSERT_TRUE(skin_.Show(dialog_));
    publisher_.Start();
    loop_.RunUntilIdle();
  }
  void TearDown() override { publisher_.Stop(); }

  std::vector<nlohmann::json> Frames() const { return link_.Of("frame"); }
  // Echoes the window and sequence number of a frame, as the tab does once it has drawn it.
  void Ack(const nlohmann::json& frame) { publisher_.OnAck(frame["win"], frame["seq"]); }

  os::UiLoop loop_{std::make_unique<os::ManualClock>()};
  FakeClientLink link_;
  // Declared after the loop and the link whose addresses it keeps, so it is destroyed before them.
  FramePublisher publisher_{&loop_, &link_};
  SkinFolder skin_;
  SkinnedDialog dialog_;
};

TEST_F(FramePublisherTest, AWindowIsSentWithItsPlaceAndFrame) {
  ASSERT_EQ(Frames().size(), 1u);
  EXPECT_EQ(Frames()[0]["win"], WindowId(dialog_.GetHWND()));
  EXPECT_EQ(Frames()[0]["w"], 300);
  EXPECT_NE(Frames()[0]["ops"].dump().find("确定"), std::string::npos);
  const nlohmann::json layout = link_.Of("layout").back();
  ASSERT_EQ(layout["windows"].size(), 1u);
  EXPECT_EQ(layout["windows"][0]["cls"], "SkinnedDialog");
  EXPECT_EQ(layout["windows"][0]["x"], 10);
}

TEST_F(FramePublisherTest, OneUnacknowledgedFramePerWindow) {
  dialog_.FindControl("button_ok")->SetText("第一");
  loop_.RunUntilIdle();
  dialog_.FindControl("button_ok")->SetText("第二");
  loop_.RunUntilIdle();
  ASSERT_EQ(Frames().size(), 1u) << "the first frame is not acknowledged yet";
  // Both changes were held back behind frame 1. The acknowledgement releases a single frame with
  // the newest text, numbered 2; the state in between is not sent.
  Ack(Frames()[0]);
  loop_.RunUntilIdle();
  ASSERT_EQ(Frames().size(), 2u);
  EXPECT_NE(Frames()[1]["ops"].dump().find("第二"), std::string::npos) << "the latest state";
  EXPECT_EQ(Frames()[1]["seq"], 2);
}

TEST_F(FramePublisherTest, AStaleOrForeignAcknowledgementUnblocksNothing) {
  dialog_.FindControl("button_ok")->SetText("新");
  // Frame 1 is outstanding, so number 7 matches nothing sent, and 9999 is not the dialog's window.
  // The new text must stay held back after both.
  publisher_.OnAck(WindowId(dialog_.GetHWND()), 7);
  publisher_.OnAck(9999, 1);
  loop_.RunUntilIdle();
  EXPECT_EQ(Frames().size(), 1u);
}

TEST_F(FramePublisherTest, AnUnchangedPaintIsNotSentAgain) {
  // Without this acknowledgement the missing second frame would prove nothing, as it would be held
  // back anyway.
  Ack(Frames()[0]);
  dialog_.FindControl("button_ok")->Invalidate();
  loop_.RunUntilIdle();
  EXPECT_EQ(Frames().size(), 1u);
}

TEST_F(FramePublisherTest, AReconnectingTabGetsEverythingAgain) {
  publisher_.ResendAll();
  loop_.RunUntilIdle();
  ASSERT_EQ(Frames().size(), 2u) << "even without an acknowledgement of the old tab";
  EXPECT_EQ(Frames()[1]["ops"], Frames()[0]["ops"]);
  EXPECT_EQ(link_.Of("layout").size(), 2u);
}

TEST_F(FramePublisherTest, AFocusedEditGetsATextBoxInTheLayout) {
  CControlUI* edit = dialog_.FindControl("edit_name");
  edit->SetText("晴天");
  edit->SetFocus();
  // The manual clock stands still otherwise, so this step is what lets the sweep run and notice
  // the focus.
  loop_.AdvanceBy(std::chrono::milliseconds(FramePublisher::kSweepMs));
  const nlohmann::json input = link_.Of("layout").back()["windows"][0]["input"];
  ASSERT_TRUE(input.is_object());
  EXPECT_EQ(input["kind"], "edit");
  EXPECT_EQ(input["text"], "晴天");
  EXPECT_EQ(input["y"], edit->GetPos().top);
}

TEST_F(FramePublisherTest, TheBalloonGoesOutWithTheLayout) {
  // The balloon is one object shared by the whole process, so it is reset before and after, or
  // state would leak between tests.
  BallonWndTestApi(CBallonWnd::GetBallon()).Reset();
  CBallonWnd::GetBallon()->ShowBallon("已添加 3 首歌曲", "Jx提示", POINT{400, 300}, false, 3000, 1,
                                      dialog_.GetHWND());
  loop_.AdvanceBy(std::chrono::milliseconds(FramePublisher::kSweepMs));
  const nlohmann::json balloon = link_.Of("layout").back()["balloon"];
  ASSERT_TRUE(balloon.is_object());
  EXPECT_EQ(balloon["body"], "已添加 3 首歌曲");
  EXPECT_EQ(balloon["x"], 400);
  // The balloon was shown for 3000 ms, so this step carries the clock past its end and a layout
  // without it follows.
  loop_.AdvanceBy(std::chrono::milliseconds(3000));
  EXPECT_TRUE(link_.Of("layout").back()["balloon"].is_null()) << "hidden when its time is up";
  BallonWndTestApi(CBallonWnd::GetBallon()).Reset();
}

TEST_F(FramePublisherTest, AnOpenCellEditorGetsATextBoxOverItsCell) {
  CListUI* list = dialog_.FillSongList();
  ASSERT_NE(list, nullptr);
  list->GetItemEditor()->SetText("晴天");
  // Opens row 1, column 1. The text box must therefore take its left edge from rcColumn[1] and its
  // top from the rectangle of row 1.
  list->GetItemEditor()->Open(1, 1);
  loop_.AdvanceBy(std::chrono::milliseconds(FramePublisher::kSweepMs));
  const nlohmann::json input = link_.Of("layout").back()["windows"][0]["input"];
  ASSERT_TRUE(input.is_object());
  EXPECT_EQ(input["kind"], "cell");
  EXPECT_EQ(input["text"], "晴天");
  const RECT row = list->GetItemRect(1);
  EXPECT_EQ(input["x"], list->GetListInfo()->rcColumn[1].left);
  EXPECT_EQ(input["y"], row.top);
  EXPECT_EQ(input["w"], 80);
}

TEST_F(FramePublisherTest, NamesThatAreNotUtf8AreSentDecodedAndStopNothing) {
  // GBK bytes of "老歌", as a folder from an archive of a Chinese Windows.
  const std::string gbk = "\xC0\xCF\xB8\xE8";
  Ack(Frames()[0]);
  dialog_.FindControl("button_ok")->SetText(gbk);
  CControlUI* edit = dialog_.FindControl("edit_name");
  edit->SetText("/music/" + gbk);
  edit->SetFocus();
  BallonWndTestApi(CBallonWnd::GetBallon()).Reset();
  CBallonWnd::GetBallon()->ShowBallon(gbk, "Jx提示", POINT{400, 300}, false, 3000, 1,
                                      dialog_.GetHWND());

  // The JSON library throws when it serializes a string that is not UTF-8, so raw bytes in any of
  // the three places would surface here.
  EXPECT_NO_THROW(loop_.AdvanceBy(std::chrono::milliseconds(FramePublisher::kSweepMs)));

  ASSERT_EQ(Frames().size(), 2u);
  EXPECT_NE(Frames()[1]["ops"].dump().find("老歌"), std::string::npos) << "the draw list";
  const std::string layout = DumpJson(link_.Of("layout").back());
  EXPECT_NE(layout.find("\"/music/老歌\""), std::string::npos) << "the edit's text box";
  EXPECT_NE(layout.find("\"body\":\"老歌\""), std::string::npos) << "the balloon";
  BallonWndTestApi(CBallonWnd::GetBallon()).Reset();
}

TEST_F(FramePublisherTest, NothingIsPaintedWithoutATab) {
  // The frame count stays at the one SetUp sent, although both a resend and a changed control ask
  // for a paint.
  link_.connected = false;
  publisher_.ResendAll();
  dialog_.FindControl("button_ok")->SetText("无人");
  loop_.AdvanceBy(std::chrono::milliseconds(500));
  EXPECT_EQ(Frames().size(), 1u);
}

}  // namespace
}  // namespace frontend
