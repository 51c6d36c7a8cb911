/*
 * Lists folders of a real temporary tree and checks that a request cannot leave the given root.
 * SetUp builds the tree with entries that lie just outside it or lead out of it, and the tests
 * compare the returned JSON.
 */
#include "FolderListing.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace frontend {
namespace {

namespace fs = std::filesystem;

// A picker confined to a root: what it lists and what it refuses.
class FolderListingTest : public testing::Test {
 protected:
  void SetUp() override {
    // The path is made canonical so that it equals the listed paths even where the temporary
    // folder is reached through a link.
    base_ =
        fs::canonical(fs::temp_directory_path()) / ("folder_listing_" + std::to_string(::getpid()));
    root_ = base_ / "root";
    fs::create_directories(root_ / "音乐" / "live");
    // Its name begins with the root's, so comparing paths as plain text would wrongly take it for
    // a folder inside.
    fs::create_directories(base_ / "rootx");
    std::ofstream(root_ / "音乐" / "晴天.MP3") << "x";
    std::ofstream(root_ / "音乐" / "cover.jpg") << "x";
    std::ofstream(root_ / ".hidden") << "x";
    // A link inside the root that leads to the folder above it.
    fs::create_directory_symlink(base_, root_ / "out");
  }
  void TearDown() override { fs::remove_all(base_); }

  fs::path base_;
  fs::path root_;
};

TEST_F(FolderListingTest, ListsFoldersFirstAndMatchingFiles) {
  // The pattern ignores case, so *.mp3 matches 晴天.MP3, while cover.jpg is left out.
  const nlohmann::json listing = FolderListing::List("音乐", {"*.mp3"}, root_);
  EXPECT_EQ(listing["path"], (root_ / "音乐").string());
  EXPECT_EQ(listing["parent"], root_.string());
  EXPECT_EQ(listing["entries"],
            nlohmann::json::parse(
                R"([{"name":"live","folder":true},{"name":"晴天.MP3","folder":false}])"));
}

TEST_F(FolderListingTest, TheRootIsItsOwnParentAndTheDefault) {
  const nlohmann::json listing = FolderListing::List("", {}, root_);
  EXPECT_EQ(listing["path"], root_.string());
  EXPECT_EQ(listing["parent"], root_.string());
  // The two are 音乐 and the link out, which is shown although listing it is refused.
  EXPECT_EQ(listing["entries"].size(), 2u) << "hidden entries are left out";
}

TEST_F(FolderListingTest, NothingOutsideTheRootIsListed) {
  for (const std::string& folder :
       {std::string(".."), std::string("音乐/../.."), std::string("out"), std::string("/"),
        (base_ / "rootx").string(), std::string("missing"), std::string("音乐/晴天.MP3")}) {
    EXPECT_TRUE(FolderListing::List(folder, {"*.*"}, root_).contains("error")) << folder;
  }
  EXPECT_FALSE(FolderListing::List((root_ / "音乐").string(), {}, root_).contains("error"))
      << "an absolute path inside the root is fine";
}

}  // namespace
}  // namespace frontend
