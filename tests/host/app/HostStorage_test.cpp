// Where jxhost puts its store and its logs, decided before anything opens.
#include "HostStorage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HostOptions.h"
#include "core/ConfigStore.h"

namespace {

namespace fs = std::filesystem;

class HostStorageTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("host-storage-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    std::ofstream(root_ / "file") << "not a folder";
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
};

TEST_F(HostStorageTest, MakesTheStoresFolderOrKeepsItInMemory) {
  struct Case {
    std::string requested;
    std::string config_path;
    bool problem;
  } cases[] = {
      {":memory:", ":memory:", false},
      {(root_ / "a" / "b" / "config.db").string(), (root_ / "a" / "b" / "config.db").string(),
       false},
      {(root_ / "file" / "b" / "config.db").string(), ":memory:", true},
  };
  for (const Case& c : cases) {
    const HostStorage storage = HostStorage::Prepare(c.requested);
    EXPECT_EQ(storage.config_path(), c.config_path) << c.requested;
    EXPECT_EQ(!storage.problem().empty(), c.problem) << c.requested << ": " << storage.problem();
  }
  EXPECT_TRUE(fs::is_directory(root_ / "a" / "b"));
  EXPECT_NE(HostStorage::Prepare((root_ / "file" / "b" / "config.db").string())
                .problem()
                .find((root_ / "file" / "b").string()),
            std::string::npos)
      << "the problem names the folder";
}

TEST_F(HostStorageTest, LogsGoBesideTheStoreInUse) {
  CConfigStore on_file((root_ / "data" / "config.db").string());
  EXPECT_EQ(HostStorage::LogFolderFor(on_file), (root_ / "data").string());
  CConfigStore in_memory(":memory:");
  EXPECT_EQ(HostStorage::LogFolderFor(in_memory), "") << "no folder: the logs stay in memory";
}

TEST(HostOptionsTest, LeavesTheDefaultStoreForStartUpAndRefusesAnEmptyOne) {
  char program[] = "jxhost";
  char help[] = "--help";
  char* help_args[] = {program, help};
  const HostOptions for_help = HostOptions::Parse(2, help_args);
  EXPECT_TRUE(for_help.help);
  EXPECT_EQ(for_help.config_path, "") << "the per-user default is looked up only at start-up";

  char config[] = "--config";
  char empty[] = "";
  char* empty_args[] = {program, config, empty};
  EXPECT_FALSE(HostOptions::Parse(3, empty_args).error.empty());
}

}  // namespace
