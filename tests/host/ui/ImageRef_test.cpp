/*
 * Parses the image texts that skins carry, either a bare file name or quoted file and dest pairs,
 * and draws the result on a recording canvas. Readable text must yield file and dest without a
 * report. Unreadable text must yield one report and an image that counts as set but draws nothing.
 * Readable images are then drawn into a control's rectangle to check that dest is an offset from
 * its corner and is clipped to it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../../support/DiagnosticRecorder.h"
#include "ui/AttributeSource.h"
#include "ui/ImageRef.h"
#include "ui/RecordingCanvas.h"

namespace {

class ImageRefTest : public testing::Test {
 protected:
  DiagnosticRecorder recorder_;
  std::vector<std::string>& diagnostics_ = recorder_.reports();
};

TEST_F(ImageRefTest, ReadsBareNamesAndFileWithDest) {
  struct Case {
    const char* text;
    const char* file;
    // Empty when the text names no dest, which is different from a dest of zeros.
    std::optional<RECT> dest;
  };
  // Pairs may come in either order, with either kind of quote, with spaces around the equals sign
  // and with no gap between them. A bare name may hold a space inside, while spaces at its ends
  // are dropped.
  const Case cases[] = {
      {"", "", std::nullopt},
      {"   ", "", std::nullopt},
      {"btn.png", "btn.png", std::nullopt},
      {"  btn.png ", "btn.png", std::nullopt},
      {"my icon.png", "my icon.png", std::nullopt},
      {"file='btn.png'", "btn.png", std::nullopt},
      {"file='btn.png' dest='0,4,14,18'", "btn.png", RECT{0, 4, 14, 18}},
      {"dest='0,4,14,18' file='btn.png'", "btn.png", RECT{0, 4, 14, 18}},
      {"file=\"btn.png\" dest=\"1, 2 ,3,4\"", "btn.png", RECT{1, 2, 3, 4}},
      {"  file = 'btn.png'\tdest = '-2,0,0,0'  ", "btn.png", RECT{-2, 0, 0, 0}},
      {"file='btn.png'dest='0,0,5,5'", "btn.png", RECT{0, 0, 5, 5}},
      {"file='it\"s.png'", "it\"s.png", std::nullopt},
      {"file=' spaced.png '", "spaced.png", std::nullopt},
  };
  for (const Case& c : cases) {
    ui::ImageRef image{std::string(c.text)};
    // The text is kept exactly as given, outer spaces included; only the file is trimmed.
    EXPECT_EQ(image.GetText(), c.text);
    EXPECT_EQ(image.GetFile(), c.file) << c.text;
    EXPECT_EQ(image.GetDest(), c.dest) << c.text;
  }
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(diagnostics_.empty()) << diagnostics_.front();
}

TEST_F(ImageRefTest, UnreadableTextIsReportedWhereTheSkinSaysItAndDrawsNothing) {
  const char* cases[] = {
      "file='btn.png",                     // the quote is not closed
      "file=btn.png",                      // not quoted
      "file='btn.png' dest",               // a key without a value
      "dest='0,0,14,14'",                  // no file
      "file=''",                           // an empty file
      "file='a.png' file='b.png'",         // twice
      "file='btn.png' dest='0,0,14'",      // three numbers
      "file='btn.png' dest='0,0,14,14,1'", // five
      "file='btn.png' dest='0,0,x,14'",    // not a number
      "file='btn.png' dest='0,0,1.5,14'",  // not whole
      "file='btn.png' dest='0,0,,14'",     // an empty one
      "file='btn.png' dest='9,0,1,14'",    // right before left
      "file='btn.png' dest='0,0,14,99999999999'",
      "file='btn.png' source='0,0,14,14'",
      "file='btn.png' dest='0,0,14,14' dest='0,0,1,1'",
      "'btn.png'",
  };
  for (const char* text : cases) {
    // The list belongs to the fixture and would otherwise carry the reports of earlier cases into
    // the count.
    diagnostics_.clear();
    ui::ImageRef image;
    {
      // Names the file and attribute for reports made while it is in scope, so the parsing has to
      // happen inside this block. The image is declared outside and is used after the source is
      // gone.
      ui::AttributeSource source("skin\\base\\X.xml", "normalimage");
      image = ui::ImageRef(text);
    }
    EXPECT_EQ(image.GetFile(), "") << text;
    EXPECT_FALSE(image.IsEmpty()) << "set, so a state with it draws nothing: " << text;
    ASSERT_EQ(diagnostics_.size(), 1u) << text;
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the reason after the comma open.
    EXPECT_EQ(diagnostics_[0].rfind(std::string("skin image@attribute \"normalimage\" of "
                                                "skin\\base\\X.xml: \"") + text + "\", ", 0),
              0u)
        << diagnostics_[0];
    RecordingCanvas canvas;
    image.Draw(canvas, RECT{0, 0, 100, 30});
    EXPECT_TRUE(canvas.ops().empty()) << text;
  }
}

TEST_F(ImageRefTest, DestIsFromTheControlsCornerAndStaysInsideIt) {
  const RECT control{100, 50, 200, 72};
  struct Case {
    const char* text;
    RECT drawn;
  };
  // The control is 100 wide and 22 high. With dest 90,0,120,30 the left edge is 100+90=190, the
  // right edge 220 is cut to 200 and the bottom 80 is cut to 72. In the last row, adding the
  // corner to 2147483647 would overflow an int, yet the result must be the whole control.
  const Case cases[] = {
      {"btn.png", control},
      {"file='btn.png' dest='0,4,14,18'", RECT{100, 54, 114, 68}},
      {"file='btn.png' dest='90,0,120,30'", RECT{190, 50, 200, 72}},
      {"file='btn.png' dest='-5,-5,10,10'", RECT{100, 50, 110, 60}},
      {"file='btn.png' dest='0,0,2147483647,2147483647'", control},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    ui::ImageRef(c.text).Draw(canvas, control);
    ASSERT_EQ(canvas.Images("btn.png").size(), 1u) << c.text;
    EXPECT_EQ(canvas.Images("btn.png")[0]->rect, c.drawn) << c.text;
  }

  // The first starts at 100, just where the control ends, the second has no width, and the third
  // ends before the control's corner.
  const char* outside[] = {"file='btn.png' dest='100,0,120,22'", "file='btn.png' dest='0,0,0,22'",
                           "file='btn.png' dest='-30,-30,-1,-1'"};
  for (const char* text : outside) {
    RecordingCanvas canvas;
    ui::ImageRef(text).Draw(canvas, control);
    EXPECT_TRUE(canvas.ops().empty()) << "nothing of it is inside: " << text;
  }
}

}  // namespace
