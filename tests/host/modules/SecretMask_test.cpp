// The page-view stand-in's log never holds a password or a token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NullHtmlView.h"
#include "SecretMask.h"
#include "core/LogSink.h"

namespace {

// Tests the masking at two levels. modules::MaskSecrets is checked alone by comparing exact
// strings, then a NullHtmlView is driven while core::SetLogListener gathers what it logs. In the
// table a secret's value becomes three asterisks, while keys, separators and other fields keep
// their bytes: pwd=s3cr%26t turns into pwd=***, and a URL's #top survives. Keys match in any case,
// as PassWord shows, and an empty pwd= stays empty.
TEST(SecretMaskTest, MasksSecretValuesAndKeepsTheRest) {
  struct Case {
    std::string text;
    std::string masked;
  } cases[] = {
      {"uid=7&name=li&pwd=s3cr%26t&sid=42&devid=abc", "uid=7&name=li&pwd=***&sid=***&devid=abc"},
      {"http://p/x.html?access_token=T0K&PassWord=p#top", "http://p/x.html?access_token=***&PassWord=***#top"},
      {R"({"pwd":"a\"b","token": 12,"name":"li"})", R"({"pwd":"***","token": ***,"name":"li"})"},
      {"pwd=", "pwd="},
      {"no secrets: https://host/a?b=1", "no secrets: https://host/a?b=1"},
      {"password=last", "password=***"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(modules::MaskSecrets(c.text), c.masked) << c.text;
  }
}

TEST(SecretMaskTest, NullHtmlViewLogsScriptCallsAndAddressesMasked) {
  std::vector<std::string> logged;
  // The lambda refers to the local vector, so the listener has to be cleared before the test
  // returns; a later record would otherwise reach a vector that is gone.
  core::SetLogListener([&](const core::LogRecord& record) { logged.push_back(record.text); });
  auto* view = new modules::NullHtmlView(1);
  view->Navigate("file:///pages/download_single.html?pwd=hunter2", 0);
  view->Show(true, "file:///pages/download_single.html?token=t0k");
  view->CallJsFunction("downOnLogin", "uid=7&name=li&pwd=hunter2&sid=42&devid=abc");
  view->Release();
  core::SetLogListener(nullptr);

  ASSERT_EQ(logged.size(), 4u);
  for (const std::string& line : logged) {
    EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
    EXPECT_EQ(line.find("t0k"), std::string::npos) << line;
    // The equals sign ties the match to the sid value, so a 42 elsewhere in a line does not count.
    EXPECT_EQ(line.find("=42"), std::string::npos) << line;
  }
  EXPECT_NE(logged[2].find("downOnLogin(uid=7&name=li&pwd=***&sid=***&devid=abc)"),
            std::string::npos)
      << logged[2];
}

}  // namespace
