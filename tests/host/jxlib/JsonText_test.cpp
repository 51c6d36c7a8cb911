/*
 * Checks that DumpJson matches nlohmann's own dump on UTF-8 text, and that byte strings which make
 * dump throw come out decoded, as values and as object keys.
 */
#include "jxlib/JsonText.h"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

namespace {

// GBK bytes of "老歌".
const std::string kGbkFolder = "\xC0\xCF\xB8\xE8";

TEST(JsonTextTest, Utf8IsWrittenAsDumpWritesIt) {
  const nlohmann::json value = {{"t", "frame"}, {"ops", {{"t", 1, 2, "晴天"}}}, {"n", nullptr}};
  EXPECT_EQ(DumpJson(value), value.dump());
}

TEST(JsonTextTest, StringsThatAreNotUtf8AreWrittenDecodedWhereverTheyAre) {
  const nlohmann::json value = {
      {"t", "layout"},
      {"ops", {{"t", 0, 0, "/music/" + kGbkFolder}}},
      {kGbkFolder, {{"body", "\xE9t\xE9"}, {"n", 7}}},
  };
  ASSERT_THROW(value.dump(), nlohmann::json::type_error) << "what a strict dump does";

  const nlohmann::json written = nlohmann::json::parse(DumpJson(value));

  EXPECT_EQ(written["t"], "layout");
  EXPECT_EQ(written["ops"][0][3], "/music/老歌");
  // The last 0xE9 has no second byte, so the text is no GBK and is read as Latin-1.
  EXPECT_EQ(written["老歌"]["body"], "été");
  EXPECT_EQ(written["老歌"]["n"], 7);
}

}  // namespace
