#include "jxlib/SizeFormat.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(SizeFormatTest, UnitBoundaries) {
  struct Case {
    std::int64_t bytes;
    const char* text;
  };
  const Case kCases[] = {
      {-1, "0B"},
      {0, "0B"},
      {1023, "1023B"},
      {1024, "1.00KB"},
      {1536, "1.50KB"},
      {1024 * 1024 - 1, "1024.00KB"},
      {1024 * 1024, "1.00MB"},
      {5 * 1024 * 1024 + 256 * 1024, "5.25MB"},
      {1024LL * 1024 * 1024, "1.00GB"},
      {5LL * 1024 * 1024 * 1024 * 1024, "5120.00GB"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(utility::FileSizeToString(c.bytes), c.text) << c.bytes;
}

}  // namespace
