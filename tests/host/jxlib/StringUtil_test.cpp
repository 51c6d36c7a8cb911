/*
 * Checks the text helpers, mostly through tables of input and expected result. The first tests
 * cover splitting, ASCII case changes, trimming, prefixes and printf-like formatting. The last two
 * cover UTF-8, where characters and bytes have to be counted apart and malformed sequences
 * refused.
 */
#include "jxlib/StringUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

TEST(StringUtilTest, SplitStringCountsEmptyFieldsButNotATrailingOne) {
  struct Case {
    const char* text;
    const char* separator;
    Fields fields;
  };
  // A separator at the very end closes the last field without opening another, so "a;;" gives "a"
  // and one empty field. Empty text has no fields, and an empty separator leaves the text whole.
  const Case kCases[] = {
      {"a\tb\tc", "\t", {"a", "b", "c"}},
      {"a\t\tc", "\t", {"a", "", "c"}},
      {"\tb", "\t", {"", "b"}},
      {"a;b;", ";", {"a", "b"}},
      {"a;;", ";", {"a", ""}},
      {";", ";", {""}},
      {"", ";", {}},
      {"one", ";", {"one"}},
      {"a<>b<>", "<>", {"a", "b"}},
      {"abc", "", {"abc"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitString(c.text, c.separator), c.fields);
  }
}

// The bytes of a Chinese character in UTF-8 all lie above the ASCII range, so a case change
// applied to them would corrupt the text.
TEST(StringUtilTest, CaseChangesTouchOnlyAscii) {
  const std::string chinese = "下载";
  EXPECT_EQ(Str2Lower("D:\\Music\\" + chinese + "ABC"), "d:\\music\\" + chinese + "abc");
  EXPECT_EQ(Str2Upper("music_" + chinese), "MUSIC_" + chinese);
}

TEST(StringUtilTest, TrimAndPrefixes) {
  EXPECT_EQ(TrimString(" \t\r\n a b \r\n"), "a b");
  EXPECT_EQ(TrimString(" \t "), "");
  EXPECT_TRUE(StartsWithNoCase("MUSIC_123", "music_"));
  EXPECT_FALSE(StartsWithNoCase("mus", "music_"));
  EXPECT_TRUE(StartsWith("music_1", "music_"));
  EXPECT_FALSE(StartsWith("Music_1", "music_"));
  EXPECT_FALSE(StartsWith("mu", "music_"));
  EXPECT_TRUE(ContainsText("D:\\Music\\Pop", "Music"));
  EXPECT_FALSE(ContainsText("D:\\Music", "music"));
}

TEST(StringUtilTest, StringFormatHasNoLengthLimit) {
  std::string long_text(5000, 'x');
  EXPECT_EQ(StringFormat("%s-%d", long_text.c_str(), 7), long_text + "-7");
  EXPECT_EQ(StringFormat("%u", 42u), "42");
  EXPECT_EQ(StringFormat("%s", ""), "");
}

}  // namespace

TEST(StringUtilTest, Utf8LengthCountsCharactersNotBytes) {
  EXPECT_EQ(Utf8Length(""), 0u);
  EXPECT_EQ(Utf8Length("D:\\Music"), 8u);
  EXPECT_EQ(Utf8Length("音乐\\新歌"), 5u);
  EXPECT_EQ(Utf8PrefixBytes("音乐\\新歌", 3), 7u) << "two 3-byte characters and a backslash";
  // Asking for more characters than the text has gives its whole byte length.
  EXPECT_EQ(Utf8PrefixBytes("ab", 5), 2u);
}

TEST(StringUtilTest, IsUtf8AcceptsOnlyWellFormedText) {
  // The refused cases include a sequence cut short, a lone continuation byte, overlong forms of a
  // slash (C0 AF, E0 80 AF), a surrogate (ED A0 80 is U+D800) and a value past U+10FFFF (F4 90 80
  // 80 is U+110000).
  const std::pair<std::string, bool> kCases[] = {
      {"", true},
      {"D:\\Music", true},
      {"音乐\\新歌", true},
      {"\xf0\x9f\x8e\xb5", true},
      {"\xff\xfe", false},
      {"\xe9\x9f", false},
      {"\xd2\xf4\xc0\xd6", false},
      {"\xc0\xaf", false},
      {"\xe0\x80\xaf", false},
      {"\xed\xa0\x80", false},
      {"\xf4\x90\x80\x80", false},
      {"a\x80", false},
  };
  for (const auto& [text, valid] : kCases) {
    EXPECT_EQ(IsUtf8(text), valid) << testing::PrintToString(text);
  }
}
