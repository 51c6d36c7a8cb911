#include "jxlib/CodePage.h"

#include <gtest/gtest.h>

#include <string>

#include "JxLib/Diagnostics.h"
#include "jxlib/StringUtil.h"

namespace {

const std::string kDownloadUtf8 = "下载";
// The same two characters as above, two bytes each in GBK against three each in UTF-8.
const std::string kDownloadGbk = "\xCF\xC2\xD4\xD8";

class CodePageTest : public testing::Test {
 protected:
  void TearDown() override { SetSystemCodePage(kCodePageUtf8); }
};

TEST_F(CodePageTest, ConvertsBetweenUtf8AndGbk) {
  EXPECT_EQ(ConvertCodePage(kDownloadUtf8, kCodePageUtf8, kCodePageGbk), kDownloadGbk);
  EXPECT_EQ(ConvertCodePage(kDownloadGbk, kCodePageGbk, kCodePageUtf8), kDownloadUtf8);

  const std::string mixed = "D:\\音乐\\周杰伦 - 晴天.mp3";
  EXPECT_EQ(ConvertCodePage(ConvertCodePage(mixed, kCodePageUtf8, kCodePageGbk), kCodePageGbk,
                            kCodePageUtf8),
            mixed);
}

TEST_F(CodePageTest, InvalidInputKeepsTheValidParts) {
  // A lone GBK lead byte in the middle and a truncated one at the end.
  EXPECT_EQ(ConvertCodePage("a\xCF b" + kDownloadGbk + "\xD4", kCodePageGbk, kCodePageUtf8),
            "a? b" + kDownloadUtf8 + "?");
  // Broken UTF-8: a stray continuation byte and a cut-off sequence.
  EXPECT_EQ(ConvertCodePage("\x80x\xE4\xB8", kCodePageUtf8, kCodePageGbk), "?x??");
  // A character that GBK lacks is one '?', not one per byte.
  EXPECT_EQ(ConvertCodePage("a\xF0\x9F\x8E\xB5" "b", kCodePageUtf8, kCodePageGbk), "a?b");
}

TEST_F(CodePageTest, AnsiFollowsTheSystemCodePage) {
  EXPECT_EQ(GetSystemCodePage(), kCodePageUtf8);
  EXPECT_EQ(AnsiToUtf8(kDownloadUtf8), kDownloadUtf8);
  EXPECT_EQ(Utf8ToAnsi(kDownloadUtf8), kDownloadUtf8);

  SetSystemCodePage(kCodePageGbk);
  EXPECT_EQ(Utf8ToAnsi(kDownloadUtf8), kDownloadGbk);
  EXPECT_EQ(AnsiToUtf8(kDownloadGbk), kDownloadUtf8);
}

TEST_F(CodePageTest, ShownTextDecodesEachPieceOfRawNamesAndKeepsUtf8) {
  // GBK bytes of "老歌" and "东风破".
  const std::string folder = "\xC0\xCF\xB8\xE8";
  const std::string title = "\xB6\xAB\xB7\xE7\xC6\xC6";
  struct Case {
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {
      {"晴天 (Live)", "晴天 (Live)"},
      {title, "东风破"},
      {"/home/u/" + folder + "/01 " + title + ".mp3", "/home/u/老歌/01 东风破.mp3"},
      // A UTF-8 label and count around a raw path: every piece on its own.
      {"目录:/music/" + folder + "\n歌曲数:3", "目录:/music/老歌\n歌曲数:3"},
      {"本地曲库->/music/" + folder + "(1)", "本地曲库->/music/老歌(1)"},
      // Not GBK either (0xE9 before a space is no pair): Latin-1.
      {"/music/Caf\xE9 Tacuba", "/music/Café Tacuba"},
      {"\xFF\x80", "ÿ\xC2\x80"},
      {"", ""},
  };
  for (const Case& c : cases) {
    const std::string shown = ShownText(c.bytes);
    EXPECT_EQ(shown, c.shown) << testing::PrintToString(c.bytes);
    EXPECT_TRUE(IsUtf8(shown)) << testing::PrintToString(c.bytes);
  }
}

TEST_F(CodePageTest, UnknownCodePageIsReportedAndLeavesTextAlone) {
  std::string reported;
  // The handler writes to a local variable, so the previous one must be back before the test
  // returns.
  JxLib::DiagnosticHandler previous = JxLib::SetDiagnosticHandler(
      [&](const std::string& expression, const std::string& where) { reported = where; });
  EXPECT_EQ(ConvertCodePage(kDownloadUtf8, kCodePageUtf8, 1234), kDownloadUtf8);
  EXPECT_EQ(reported, "ConvertCodePage");
  // An unknown code page is not taken over; the old setting stays.
  SetSystemCodePage(1234);
  EXPECT_EQ(GetSystemCodePage(), kCodePageUtf8);
  JxLib::SetDiagnosticHandler(previous);
}

}  // namespace
