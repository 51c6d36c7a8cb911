/*
 * Checks the list of drawing operations that a canvas records as JSON arrays, whose first element
 * is a letter for the kind of operation. Expected positions and widths are computed with the same
 * font registry measurement, not written as fixed pixels, so the tests hold for whatever font is
 * installed.
 */
#include "StreamCanvas.h"

#include <gtest/gtest.h>

#include "ui/FontRegistry.h"

namespace frontend {
namespace {

constexpr char kFont[] = "Default.FontName";

int Width(const std::string& text) { return ui::FontRegistry::Get().Measure(text, kFont).cx; }

// The pointer refers into the given array, so the canvas must outlive its use; null means that no
// text was recorded.
const nlohmann::json* FindText(const nlohmann::json& ops) {
  for (const nlohmann::json& op : ops) {
    if (op[0] == "t") return &op;
  }
  return nullptr;
}

TEST(StreamCanvasTest, TextRunsArePlacedByTheFormat) {
  // The rectangle is 200 wide and 30 high, which is where those numbers in the cases come from.
  const RECT rect{10, 20, 210, 50};
  const int width = Width("下载中");
  const int height = ui::FontRegistry::Get().Measure("下载中", kFont).cy;
  struct Case {
    UINT format;
    int x;
    int top;
  } cases[] = {
      {DT_LEFT | DT_SINGLELINE, 10, 20},
      {DT_CENTER | DT_SINGLELINE, 10 + (200 - width) / 2, 20},
      {DT_RIGHT | DT_VCENTER | DT_SINGLELINE, 210 - width, 20 + (30 - height) / 2},
  };
  for (const Case& c : cases) {
    StreamCanvas canvas;
    canvas.DrawText("下载中", rect, kFont, 0xFF333333, c.format);
    const nlohmann::json* run = FindText(canvas.ops());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ((*run)[1], c.x) << c.format;
    EXPECT_EQ((*run)[2], c.top) << c.format;
    EXPECT_EQ((*run)[4], "下载中");
    EXPECT_EQ((*run)[5], 12);
    EXPECT_EQ((*run)[7], 0xFF333333u);
  }
}

TEST(StreamCanvasTest, LongTextIsEllipsisedToFitWithTheHostsMeasurement) {
  const std::string text = "平凡之路 - 朴树 (电影《后会无期》主题曲)";
  // Leaves room for a part of the text only, so that it has to be cut.
  const int width = Width("平凡之路 - 朴树") + 4;
  StreamCanvas canvas;
  canvas.DrawText(text, RECT{0, 0, width, 20}, kFont, 0xFF000000, DT_SINGLELINE | DT_END_ELLIPSIS);
  const nlohmann::json* run = FindText(canvas.ops());
  ASSERT_NE(run, nullptr);
  const std::string shown = (*run)[4];
  EXPECT_LE(Width(shown), width);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(text.rfind(shown.substr(0, shown.size() - 3), 0), 0u) << "a start of the text";
  // The extra room may be too little for another character, so the "- 1" accepts an equal width
  // and rejects a smaller one.
  EXPECT_GT(Width(StreamCanvas::Ellipsise(text, kFont, width + 12)), Width(shown) - 1)
      << "more room keeps more text";
}

TEST(StreamCanvasTest, EllipsisNeverCutsInsideACharacter) {
  for (int width = 0; width < 60; ++width) {
    const std::string shown = StreamCanvas::Ellipsise("晴天晴天晴天", kFont, width);
    // Three dots are three bytes too, so a remainder can come only from a split character.
    EXPECT_EQ(shown.size() % 3, 0u) << "whole three-byte characters and dots: " << shown;
  }
}

TEST(StreamCanvasTest, RawNamesAreDrawnDecodedAndCutAtTheirCharacters) {
  // GBK bytes of "东风破东风破", as an untagged file from a GBK archive is named.
  const std::string gbk = "\xB6\xAB\xB7\xE7\xC6\xC6\xB6\xAB\xB7\xE7\xC6\xC6";
  StreamCanvas canvas;
  canvas.DrawText(gbk, RECT{0, 0, 400, 20}, kFont, 0xFF000000, DT_SINGLELINE);
  // The width fits half of the name without dots, so the dots must displace at least one more
  // character.
  canvas.DrawText(gbk, RECT{0, 0, Width("东风破"), 20}, kFont, 0xFF000000,
                  DT_SINGLELINE | DT_END_ELLIPSIS);
  ASSERT_EQ(canvas.ops().size(), 2u);
  EXPECT_EQ(canvas.ops()[0][4], "东风破东风破");
  const std::string cut = canvas.ops()[1][4];
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  EXPECT_EQ(std::string("东风破").rfind(cut.substr(0, cut.size() - 3), 0), 0u) << cut;
  EXPECT_EQ(canvas.MeasureText(gbk, kFont).cx, Width("东风破东风破")) << "measured as shown";
}

TEST(StreamCanvasTest, OverflowWithoutEllipsisIsClippedToItsRectangle) {
  StreamCanvas canvas;
  canvas.DrawText("一段很长很长的文字", RECT{5, 5, 25, 25}, kFont, 0xFF000000, DT_SINGLELINE);
  const nlohmann::json& ops = canvas.ops();
  ASSERT_EQ(ops.size(), 3u);
  // Clips are recorded as x, y, width and height: 25 - 5 gives 20. The closing "p" ends the clip,
  // so later drawing is not limited by it.
  EXPECT_EQ(ops[0], nlohmann::json::array({"c", 5, 5, 20, 20}));
  EXPECT_EQ(ops[1][4], "一段很长很长的文字");
  EXPECT_EQ(ops[2], nlohmann::json::array({"p"}));
}

TEST(StreamCanvasTest, EmptyAndTransparentDrawingIsLeftOut) {
  StreamCanvas canvas;
  // The top byte of a colour is its alpha; here it is 0, so nothing would show.
  canvas.FillRect(RECT{0, 0, 10, 10}, 0x00FFFFFF);
  canvas.FillRect(RECT{0, 0, 0, 10}, 0xFFFFFFFF);
  canvas.DrawImage("", RECT{0, 0, 10, 10});
  canvas.DrawText("", RECT{0, 0, 10, 10}, kFont, 0xFF000000, 0);
  EXPECT_TRUE(canvas.ops().empty());
  canvas.FillRect(RECT{1, 2, 11, 22}, 0xFF102030);
  canvas.DrawImage("list_check_normal.png", RECT{0, 0, 16, 16});
  // Being at index 0 again confirms that the skipped calls recorded nothing. The right edge 11 and
  // bottom 22 become width 10 and height 20.
  EXPECT_EQ(canvas.ops()[0], nlohmann::json::array({"f", 1, 2, 10, 20, 0xFF102030u}));
  EXPECT_EQ(canvas.ops()[1], nlohmann::json::array({"i", "list_check_normal.png", 0, 0, 16, 16}));
}

}  // namespace
}  // namespace frontend
