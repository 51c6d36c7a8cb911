/*
 * Checks which addresses count as web addresses: http and https pass, while other schemes,
 * option-like text, an empty string and addresses holding a space or line break are refused.
 */
#include "BrowserLauncher.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

TEST(BrowserLauncherTest, OnlyPlainWebAddressesAreOpened) {
  EXPECT_TRUE(BrowserLauncher::IsWebAddress("http://127.0.0.1:8080/?s=abc"));
  EXPECT_TRUE(BrowserLauncher::IsWebAddress("https://example.com/"));
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "--help", "http://a b",
                          "http://a\nb", "", "ftp://x"}) {
    EXPECT_FALSE(BrowserLauncher::IsWebAddress(url)) << url;
  }
}

}  // namespace
}  // namespace frontend
