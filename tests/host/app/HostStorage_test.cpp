// Where jxhost puts its stores and its logs, decided before anything opens.
#include "HostStorage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class HostStorageTest : public testing::Test {
 protected:
  // Starts from an empty folder with one plain file in it. A path below that file cannot be
  // created by any user, the superuser included, which makes the failing rows dependable.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("host-storage-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    std::ofstream(root_ / "file") << "not a folder";
  }
  void TearDown() override { fs::remove_all(root_); }

  // Turns a name inside the test folder into the full path text that Prepare takes and returns.
  std::string At(const fs::path& relative) const { return (root_ / relative).string(); }

  fs::path root_;
};

TEST_F(HostStorageTest, OneDataFolderHoldsTheSettingsUnlessAFileIsNamed) {
  // A row gives the two options and the resulting places. With only a config file named, its
  // folder becomes the data folder: a/b/config.db gives a/b. If the data folder fails, both places
  // are lost and the settings fall back to ":memory:". If only the config file's folder fails, the
  // data folder stays.
  struct Case {
    std::string data;
    std::string config;
    std::string data_folder;
    std::string config_path;
    bool problem;
  } cases[] = {
      {"", ":memory:", "", ":memory:", false},
      {At("d"), "", At("d"), At("d/config.db"), false},
      {At("d"), ":memory:", At("d"), ":memory:", false},
      {At("d"), At("elsewhere/settings.db"), At("d"), At("elsewhere/settings.db"), false},
      {"", At("a/b/config.db"), At("a/b"), At("a/b/config.db"), false},
      {At("file/d"), "", "", ":memory:", true},
      {"", At("file/b/config.db"), "", ":memory:", true},
      {At("d"), At("file/b/config.db"), At("d"), ":memory:", true},
  };
  for (const Case& c : cases) {
    const HostStorage storage = HostStorage::Prepare(c.data, c.config);
    const std::string label = "--data '" + c.data + "' --config '" + c.config + "'";
    EXPECT_EQ(storage.data_folder(), c.data_folder) << label;
    EXPECT_EQ(storage.config_path(), c.config_path) << label;
    EXPECT_EQ(!storage.problem().empty(), c.problem) << label << ": " << storage.problem();
  }
  // Prepare does not just work out paths: the folders exist afterwards, including both levels of
  // a/b.
  EXPECT_TRUE(fs::is_directory(root_ / "a" / "b"));
  EXPECT_TRUE(fs::is_directory(root_ / "elsewhere"));
}

TEST_F(HostStorageTest, TheProblemNamesTheFolderAndWhatStaysInMemory) {
  // The reason in brackets is the system's text for a path that runs through a plain file.
  const std::string everything = HostStorage::Prepare(At("file/d"), "").problem();
  EXPECT_NE(everything.find("cannot make the folder " + At("file/d") + " (Not a directory)"),
            std::string::npos)
      << everything;
  EXPECT_NE(everything.find("settings, stores and logs are kept in memory"), std::string::npos)
      << everything;
  // Here the data folder could be made, so the message must be limited to the settings.
  const std::string settings = HostStorage::Prepare(At("d"), At("file/b/config.db")).problem();
  EXPECT_NE(settings.find("); settings are kept in memory"), std::string::npos)
      << "the data folder still serves the other stores: " << settings;
}

}  // namespace
