#include "JxLib/SameText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every length around the word sizes, with the texts differing in each byte
// in turn: a word that skips or overlaps wrongly misses one of them.
TEST(SameTextTest, FindsADifferenceInAnyByteOfAnyLength) {
  for (std::size_t size = 0; size <= 40; ++size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += static_cast<char>('a' + i % 26);
    const std::string copy = text;
    EXPECT_TRUE(JxLib::SameText(text, copy)) << size;
    for (std::size_t i = 0; i < size; ++i) {
      std::string changed = text;
      changed[i] = '#';
      EXPECT_FALSE(JxLib::SameText(text, changed)) << "size " << size << ", byte " << i;
    }
    EXPECT_FALSE(JxLib::SameText(text, text + "a")) << size;
  }
  EXPECT_TRUE(JxLib::SameText(std::string("正在下载"), std::string("正在下载")));
  EXPECT_FALSE(JxLib::SameText(std::string("正在下载"), std::string("最近下载")));
}

}  // namespace
