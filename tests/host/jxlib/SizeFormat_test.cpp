/*
 * Checks how a byte count becomes text, first at hand-picked unit borders and then by a sweep
 * compared with snprintf.
 */
#include "jxlib/SizeFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

TEST(SizeFormatTest, UnitBoundaries) {
  struct Case {
    std::int64_t bytes;
    const char* text;
  };
  // The unit is chosen before rounding: 1048575 bytes are still KB and round up to 1024.00KB. GB
  // is the largest unit, so 5 * 1024 GB stays 5120.00GB, and a negative size reads as 0B.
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

TEST(SizeFormatTest, RoundsAsPrintfDoes) {
  // Sizes whose second decimal sits near a half, in each unit.
  for (std::int64_t base : {std::int64_t{1024}, std::int64_t{1024} * 1024,
                            std::int64_t{1024} * 1024 * 1024}) {
    const char* unit = base == 1024 ? "KB" : base == 1024 * 1024 ? "MB" : "GB";
    for (std::int64_t step = 0; step < 2000; ++step) {
      // The largest step stays below 1024 units of the base, so the unit picked above holds
      // throughout.
      const std::int64_t bytes = base + step * (base / 1000) + step % 7;
      char expected[64];
      std::snprintf(expected, sizeof(expected), "%.2f%s",
                    static_cast<double>(bytes) / static_cast<double>(base), unit);
      ASSERT_EQ(utility::FileSizeToString(bytes), std::string(expected)) << bytes;
    }
  }
}

}  // namespace
