/*
 * Checks percent-encoding in its component and query forms, and that one decoder reverses both.
 */
#include "jxlib/UrlEncode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UrlEncodeTest, EncodesLikeEncodeUriComponent) {
  EXPECT_EQ(UrlEncode::Encode("下载"), "%E4%B8%8B%E8%BD%BD");
  EXPECT_EQ(UrlEncode::Encode("AZaz09-_.~!*'()"), "AZaz09-_.~!*'()");
  EXPECT_EQ(UrlEncode::Encode("a b&c=d/e?f#g+h%i;j:k@l,m\t"),
            "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25i%3Bj%3Ak%40l%2Cm%09");
  // A space becomes a plus here, so a real plus has to become %2B to stay distinct.
  EXPECT_EQ(UrlEncode::EncodeQuery("a b+c"), "a+b%2Bc");
}

TEST(UrlEncodeTest, DecodeRoundTripsAndKeepsBrokenEscapes) {
  const std::string texts[] = {"周杰伦\t晴天\t叶惠美\tmusic_123", "a b+c&d=e%f", "",
                               std::string("\0\xFF", 2)};
  for (const std::string& text : texts) {
    EXPECT_EQ(UrlEncode::Decode(UrlEncode::Encode(text)), text);
    EXPECT_EQ(UrlEncode::Decode(UrlEncode::EncodeQuery(text)), text);
  }
  EXPECT_EQ(UrlEncode::Decode("%e4%b8%8b%E8%BD%BD"), "下载") << "either case of hex";
  EXPECT_EQ(UrlEncode::Decode("a+b"), "a b");
  EXPECT_EQ(UrlEncode::Decode("100%"), "100%");
  EXPECT_EQ(UrlEncode::Decode("%4"), "%4");
  EXPECT_EQ(UrlEncode::Decode("%zz%41"), "%zzA");
  // A percent sign without two hex digits after it is kept, and decoding resumes at the very next
  // character, so the second percent sign still starts %41.
  EXPECT_EQ(UrlEncode::Decode("%%41"), "%A");
}

}  // namespace
