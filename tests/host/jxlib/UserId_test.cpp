/*
 * Checks that the user id is the same 16 lowercase hex digits on each call and is cut to fit the
 * caller's buffer.
 */
#include "jxlib/UserId.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(UserIdTest, StableHexTextTruncatedToTheBuffer) {
  char first[128] = {};
  char second[128] = {};
  UserId::GetUserID(first, sizeof(first));
  UserId::GetUserID(second, sizeof(second));
  std::string id = first;
  ASSERT_EQ(id.size(), 16u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
  EXPECT_EQ(id, second);

  char small[5];
  // The fill leaves no zero byte behind, so the four-digit text ends correctly only if the
  // terminator is written.
  std::memset(small, 'x', sizeof(small));
  UserId::GetUserID(small, sizeof(small));
  EXPECT_EQ(std::string(small), id.substr(0, 4));

  char untouched = 'x';
  UserId::GetUserID(&untouched, 0);
  EXPECT_EQ(untouched, 'x');
  UserId::GetUserID(nullptr, 16);
}

}  // namespace
