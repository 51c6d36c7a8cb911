// The local library's store on a temporary file: what a scan writes twice,
// what a search finds, and a damaged file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestHost.h"
#include "library/LibraryStore.h"

namespace {

namespace fs = std::filesystem;
using modules::LibraryStore;
using modules::TrackRecord;

// The id is left for `WriteTracks` to fill in. The fixed `added` of 100 lets a test tell a kept
// time from a new one.
TrackRecord Track(const std::string& path, const std::string& title, const std::string& artist,
                  const std::string& album = "") {
  TrackRecord track;
  track.path = path;
  track.title = title;
  track.artist = artist;
  track.album = album;
  track.added = 100;
  return track;
}

class LibraryStoreTest : public testing::Test {
 protected:
  // Gives the same file at each call, so a test can put something at the path before the store
  // opens it.
  std::string Path() const { return host.temp_dir() + "library.db"; }

  TestHost host;
};

TEST_F(LibraryStoreTest, RewritingAPathKeepsItsIdAndAddedTime) {
  LibraryStore store(Path());
  std::vector<TrackRecord> first = {Track("/m/a.mp3", "A", "X"), Track("/m/b.mp3", "B", "X")};
  ASSERT_TRUE(store.WriteTracks(first));
  // Only the path is the same as before. `WriteTracks` writes the stored id and time back into its
  // argument, so the 999 set here must come back as 100.
  std::vector<TrackRecord> again = {Track("/m/a.mp3", "A2", "Y")};
  again[0].added = 999;
  ASSERT_TRUE(store.WriteTracks(again));

  EXPECT_EQ(again[0].id, first[0].id);
  EXPECT_EQ(again[0].added, 100) << "the first time the file entered the library";
  const std::vector<TrackRecord> loaded = store.LoadTracks();
  ASSERT_EQ(loaded.size(), 2u);
  // The rewritten track keeps its place ahead of `/m/b.mp3`.
  EXPECT_EQ(loaded[0].title, "A2");
  EXPECT_EQ(loaded[0].artist, "Y");
  EXPECT_EQ(loaded[1].path, "/m/b.mp3");
}

TEST_F(LibraryStoreTest, SearchFindsTextsOfEveryLengthAndTakesNoneAsSyntax) {
  LibraryStore store(Path());
  std::vector<TrackRecord> tracks = {
      Track("/m/1.mp3", "晴天", "周杰伦", "叶惠美"), Track("/m/2.mp3", "100% Pure", "Jay Chou"),
      Track("/m/3.mp3", "", "Band"), Track("/m/周杰伦 - 晴天.mp3", "", "")};
  ASSERT_TRUE(store.WriteTracks(tracks));
  // The ids are known only after the write. The expected results below list them in the order the
  // tracks were written.
  const std::vector<std::int64_t> ids = {tracks[0].id, tracks[1].id, tracks[2].id, tracks[3].id};
  struct Case {
    const char* text;
    std::vector<std::int64_t> found;
  };
  // The row for "3" also shows that the extension is not searched: the fourth track has no title
  // either and its path ends in ".mp3", yet only `/m/3.mp3` is found.
  const Case cases[] = {
      {"周杰伦", {ids[0], ids[3]}},  // trigram, artist and a file name
      {"杰伦", {ids[0], ids[3]}},    // two characters: a plain match
      {"晴", {ids[0], ids[3]}},
      {"jay", {ids[1]}},            // case does not matter
      {"0%", {ids[1]}},             // '%' is a character, not a wildcard
      {"_", {}},
      {"3", {ids[2]}},              // a file name without a title
      {"Pure\" OR \"Band", {}},     // FTS syntax stays text
      {"惠美", {ids[0]}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store.Search(c.text), c.found) << c.text;
  }
  // A text taken as a malformed query could look like an empty result, so the test also requires
  // that no search left a diagnostic.
  EXPECT_TRUE(host.diagnostics().empty());
}

TEST_F(LibraryStoreTest, ADamagedFileIsMovedAsideAndANewLibraryStarts) {
  // The temporary stream closes at the end of this statement, so all 4096 bytes are written before
  // the store opens the file. They do not form an SQLite header.
  std::ofstream(Path()) << std::string(4096, 'x');
  LibraryStore store(Path());

  EXPECT_FALSE(store.in_memory());
  EXPECT_TRUE(fs::exists(Path() + ".corrupt-1"));
  std::vector<TrackRecord> tracks = {Track("/m/a.mp3", "A", "X")};
  EXPECT_TRUE(store.WriteTracks(tracks));
  EXPECT_EQ(store.LoadTracks().size(), 1u);
  EXPECT_FALSE(host.diagnostics().empty()) << "the damage is reported";
}

TEST_F(LibraryStoreTest, AnUnopenableFileGivesALibraryInMemory) {
  // A folder at the database's path cannot be opened as a file. Unlike the damaged file, this
  // leads to a store in memory, which must still write and search.
  fs::create_directories(Path());
  LibraryStore store(Path());

  EXPECT_TRUE(store.in_memory());
  std::vector<TrackRecord> tracks = {Track("/m/a.mp3", "A", "X")};
  EXPECT_TRUE(store.WriteTracks(tracks));
  EXPECT_EQ(store.Search("A").size(), 1u);
}

}  // namespace
