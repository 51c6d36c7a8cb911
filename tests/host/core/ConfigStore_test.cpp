#include "core/ConfigStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "JxLib/Diagnostics.h"

namespace {

namespace fs = std::filesystem;

class ConfigStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("core-config-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    path_ = (folder_ / "config.db").string();
    previous_ = JxLib::SetDiagnosticHandler(
        [this](const std::string& expression, const std::string& where) {
          diagnostics_.push_back(expression + " " + where);
        });
  }
  void TearDown() override {
    JxLib::SetDiagnosticHandler(previous_);
    fs::remove_all(folder_);
  }

  static void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  fs::path folder_;
  std::string path_;
  std::vector<std::string> diagnostics_;
  JxLib::DiagnosticHandler previous_;
};

TEST_F(ConfigStoreTest, EachTypeRoundTripsAndSurvivesAReopen) {
  const std::string awkward = "D:\\Music\\'; DROP TABLE config; --\n下载";
  {
    CConfigStore store(path_);
    store.SetConfigString("Setting", "songpath", awkward, true);
    store.SetConfigInt("downloadsetting", "downsongtype", -3);
    store.SetConfigBool("Setting", "NoTipDownSongEver", false);
    store.SetConfigBool("App", "ShowDownNotice", true);
    store.SetConfigLong("Setting", "TimingShutDownTime", std::int64_t{1} << 40);

    // A second connection sees each value as soon as the Set returned.
    CConfigStore other(path_);
    std::string text;
    other.GetConfigString("Setting", "songpath", text, "");
    EXPECT_EQ(text, awkward);
  }
  CConfigStore store(path_);
  std::string text;
  int number = 0;
  bool flag = true;
  std::int64_t wide = 0;
  store.GetConfigString("Setting", "songpath", text, "");
  EXPECT_EQ(text, awkward);
  store.GetConfigInt("downloadsetting", "downsongtype", number, 1);
  EXPECT_EQ(number, -3);
  store.GetConfigBool("Setting", "NoTipDownSongEver", flag, true);
  EXPECT_FALSE(flag);
  store.GetConfigBool("App", "ShowDownNotice", flag, false);
  EXPECT_TRUE(flag);
  store.QueryConfigLong("Setting", "TimingShutDownTime", wide);
  EXPECT_EQ(wide, std::int64_t{1} << 40);
  EXPECT_FALSE(store.in_memory());
  EXPECT_TRUE(diagnostics_.empty());
}

TEST_F(ConfigStoreTest, ReusedStatementsHoldNoLockBetweenCalls) {
  CConfigStore store(path_);
  CConfigStore other(path_);
  int number = 0;
  for (int round = 1; round <= 3; ++round) {
    store.SetConfigInt("App", "count", round);
    store.GetConfigInt("App", "count", number, 0);
    EXPECT_EQ(number, round);
    // A read that left its statement stepped would keep the file locked.
    other.SetConfigInt("App", "count", round * 10);
    store.GetConfigInt("App", "count", number, 0);
    EXPECT_EQ(number, round * 10) << "round " << round;
    store.Erase("App", "count");
    other.GetConfigInt("App", "count", number, -1);
    EXPECT_EQ(number, -1) << "round " << round;
  }
  EXPECT_TRUE(diagnostics_.empty());
}

TEST_F(ConfigStoreTest, AbsentKeysGiveDefaultsAndQueriesLeaveTheirOutput) {
  CConfigStore store(path_);
  std::string text = "kept";
  int number = 9;
  std::int64_t wide = 11;
  bool flag = false;

  store.QueryConfigString("netsong", "htmlpath", text);
  store.QueryConfigInt("x", "y", number);
  store.QueryConfigLong("x", "y", wide);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(number, 9);
  EXPECT_EQ(wide, 11);

  store.GetConfigString("uilocalmusic", "activelayer", text, "LocalContent");
  store.GetConfigInt("App", "LocalRecoStartAlertCount", number, 5);
  store.GetConfigLong("Setting", "ShowDownType", number, 0);
  store.GetConfigBool("downloadsetting", "isdowncover", flag, true);
  EXPECT_EQ(text, "LocalContent");
  EXPECT_EQ(number, 0);
  EXPECT_TRUE(flag);
  EXPECT_TRUE(diagnostics_.empty());
}

TEST_F(ConfigStoreTest, LongsInIntRangeReadBackFromEitherCall) {
  CConfigStore store(path_);
  store.SetConfigLong("Setting", "ShowDownType", 2);
  store.SetConfigLong("Setting", "TimingShutDownTime", 1766400000);
  store.SetConfigLong("Setting", "Far", std::int64_t{5} << 33);

  int number = 0;
  std::int64_t wide = 0;
  store.GetConfigLong("Setting", "ShowDownType", number, 0);
  store.QueryConfigLong("Setting", "ShowDownType", wide);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(wide, 2);
  store.GetConfigLong("Setting", "TimingShutDownTime", number, 0);
  EXPECT_EQ(number, 1766400000);

  store.GetConfigLong("Setting", "Far", number, -1);
  EXPECT_EQ(number, -1) << "an int cannot hold it";
  EXPECT_EQ(diagnostics_.size(), 1u);
}

TEST_F(ConfigStoreTest, TextThatDoesNotParseGivesTheDefaultWithADiagnostic) {
  CConfigStore store(path_);
  store.Write("Setting", "ShowDownType", "two");
  store.Write("App", "ShowLocalNotice", "maybe");

  int number = 0;
  bool flag = false;
  std::int64_t wide = 4;
  store.GetConfigInt("Setting", "ShowDownType", number, 7);
  store.QueryConfigLong("Setting", "ShowDownType", wide);
  store.GetConfigBool("App", "ShowLocalNotice", flag, true);

  EXPECT_EQ(number, 7);
  EXPECT_EQ(wide, 4);
  EXPECT_TRUE(flag);
  EXPECT_EQ(diagnostics_.size(), 3u);
}

TEST_F(ConfigStoreTest, CorruptFilesAreMovedAsideAndAFreshStoreWorks) {
  const std::string garbage = "this is no database, just text that someone left here";
  WriteFile(path_, garbage);
  {
    CConfigStore store(path_);
    store.SetConfigInt("Setting", "ShowDownType", 1);
  }
  EXPECT_EQ(ReadFile(path_ + ".corrupt-1"), garbage);
  ASSERT_FALSE(diagnostics_.empty());
  EXPECT_EQ(diagnostics_[0].rfind("config ", 0), 0u) << diagnostics_[0];

  {
    CConfigStore store(path_);
    int number = 0;
    store.GetConfigInt("Setting", "ShowDownType", number, 0);
    EXPECT_EQ(number, 1) << "the fresh store persists";
    EXPECT_FALSE(store.in_memory());
  }

  // A database whose header survived but whose pages did not.
  std::string damaged = ReadFile(path_);
  ASSERT_GT(damaged.size(), 200u);
  for (size_t i = 100; i < damaged.size(); ++i) damaged[i] = static_cast<char>(0xA5);
  WriteFile(path_, damaged);
  CConfigStore store(path_);
  EXPECT_TRUE(fs::exists(path_ + ".corrupt-2"));
  store.SetConfigBool("App", "ShowDownNotice", false);
  bool flag = true;
  store.GetConfigBool("App", "ShowDownNotice", flag, true);
  EXPECT_FALSE(flag);
}

TEST_F(ConfigStoreTest, UnwritablePathFallsBackToMemory) {
  WriteFile((folder_ / "file").string(), "a file, not a folder");
  CConfigStore store((folder_ / "file" / "config.db").string());

  EXPECT_TRUE(store.in_memory());
  EXPECT_FALSE(diagnostics_.empty());
  store.SetConfigString("netsong", "htmlpath", "/pages", true);
  std::string text;
  store.QueryConfigString("netsong", "htmlpath", text);
  EXPECT_EQ(text, "/pages");
}

TEST_F(ConfigStoreTest, ListenerHearsEachSetAfterTheValueIsStored) {
  CConfigStore store(path_);
  std::vector<std::string> heard;
  store.SetChangeListener([&](const std::string& section, const std::string& key) {
    heard.push_back(section + "/" + key + "=" + store.Read(section, key).value_or("?"));
  });

  store.SetConfigInt("downloadsetting", "downsongtype", 3);
  store.SetConfigBool("Lyric", "SaveCover", true);
  store.SetConfigString("Setting", "songpath", "/music", true);
  store.SetConfigString("Setting", "temppath", "/tmp", false);

  EXPECT_EQ(heard, (std::vector<std::string>{"downloadsetting/downsongtype=3",
                                             "Lyric/SaveCover=1", "Setting/songpath=/music"}));
}

TEST_F(ConfigStoreTest, DefaultPathFollowsXdgDataHome) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string saved_value = saved ? saved : "";
  setenv("XDG_DATA_HOME", folder_.c_str(), 1);

  const std::string path = CConfigStore::DefaultPath();

  if (saved) {
    setenv("XDG_DATA_HOME", saved_value.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(path, (folder_ / "uidownload" / "config.db").string());
  EXPECT_TRUE(fs::is_directory(folder_ / "uidownload"));
}

}  // namespace
