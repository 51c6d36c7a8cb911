/*
 * Measures text through the shared font registry and compares widths, mostly with each other, so
 * that the checks depend little on the exact font. Names defined here stay in the registry, hence
 * the "Test." names.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ui/FontRegistry.h"
#include "ui/RecordingCanvas.h"

namespace {

TEST(FontRegistryTest, MeasuresWithTheFontFile) {
  // Without the font file the sizes below would say nothing about real glyphs, so stop here.
  ASSERT_TRUE(std::filesystem::exists(ui::FontRegistry::FontFilePath()));
  ui::FontRegistry& fonts = ui::FontRegistry::Get();

  SIZE one = fonts.Measure("01", "Main.PlayControl");
  SIZE two = fonts.Measure("0123", "Main.PlayControl");
  SIZE chinese = fonts.Measure("下载歌曲", "Default.FontName");

  EXPECT_GT(one.cx, 0);
  EXPECT_GT(two.cx, one.cx) << "wider text measures wider";
  // Four glyphs at the default 12 pixels make 48, give or take 4.
  EXPECT_NEAR(chinese.cx, 4 * 12, 4) << "CJK glyphs are about one em wide";
  EXPECT_GE(chinese.cy, 12);
  EXPECT_EQ(fonts.Measure("", "Default.FontName").cx, 0);
  // Neither byte can occur in valid UTF-8.
  EXPECT_GT(fonts.Measure("\xff\xfe", "Default.FontName").cx, 0) << "bad UTF-8 still measures";
}

TEST(FontRegistryTest, SizeAndBoldWidenAndUnknownNamesUseTheDefault) {
  ui::FontRegistry& fonts = ui::FontRegistry::Get();
  fonts.Define("Test.Big", ui::FontSpec{24, false, false});
  fonts.Define("Test.Bold", ui::FontSpec{12, true, false});

  int normal = fonts.Measure("abc", "Default.FontName").cx;
  EXPECT_GT(fonts.Measure("abc", "Test.Big").cx, normal);
  EXPECT_GE(fonts.Measure("abc", "Test.Bold").cx, normal + 2);
  EXPECT_EQ(fonts.Find("No.Such.Font").size_px, 12);
  EXPECT_EQ(fonts.Measure("abc", "No.Such.Font").cx, normal);
  EXPECT_TRUE(fonts.Find("Default.Underline").underline);

  RecordingCanvas canvas;
  // The recording canvas has to agree with the registry, or layouts tested on it would differ.
  EXPECT_EQ(canvas.MeasureText("abc", "Test.Big"), fonts.Measure("abc", "Test.Big"));
}

}  // namespace
