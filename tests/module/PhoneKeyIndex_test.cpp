/*
 * Checks the lookup from a phone key to the rows of the songs that carry it. FirstRow gives the
 * lowest row, NextRow goes on to the next row with the same key, and kNoRow ends the walk or
 * reports an unknown key. The index is built from rows_ as it stands, so songs are changed before
 * that.
 */
#include "common/PhoneKeyIndex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "local/LocalPages.h"
#include "datadef/LocalResource.h"
#include "datadef/PlaySongInfo.h"

namespace {

// Songs whose keys repeat: song i has path "/music/<i % distinct>.mp3", so
// every key has several rows and the table is crowded with neighbours.
class PhoneKeyIndexTest : public ::testing::Test {
 protected:
  // Path and size both follow i % distinct, so songs with one path also share the key: with 37
  // distinct, songs 1 and 38 both give "/music/1.mp3.1001".
  void MakeSongs(int count, int distinct) {
    for (int i = 0; i < count; ++i) {
      auto& res = resources_.emplace_back(std::make_unique<CLocalResource>());
      res->SetPath("/music/" + std::to_string(i % distinct) + ".mp3");
      res->SetFileSize(1000 + i % distinct);
      auto& song = songs_.emplace_back(std::make_unique<CPlaySongInfo>());
      song->SetLocalRes(res.get());
      rows_.push_back(song.get());
    }
  }

  std::vector<int> RowsOf(const CPhoneKeyIndex& index, const std::string& key) const {
    std::vector<int> rows;
    for (int row = index.FirstRow(key); row != CPhoneKeyIndex::kNoRow; row = index.NextRow(row)) {
      rows.push_back(row);
    }
    return rows;
  }

  std::vector<std::unique_ptr<CLocalResource>> resources_;
  std::vector<std::unique_ptr<CPlaySongInfo>> songs_;
  std::vector<CSongInfoBase*> rows_;
};

TEST_F(PhoneKeyIndexTest, EveryKeyGivesAllItsRowsInOrder) {
  MakeSongs(1000, 37);
  // Row 5 loses its file before the index is built, so its key starts at row 42 instead.
  rows_[5]->SetLocalRes(nullptr);
  const CPhoneKeyIndex index(rows_);
  for (int key = 0; key < 37; ++key) {
    std::vector<int> expected;
    for (int row = key; row < 1000; row += 37) {
      if (row != 5) expected.push_back(row);
    }
    // Song 5 no longer has a key to ask with; song 42 = 5 + 37 supplies the same one.
    EXPECT_EQ(RowsOf(index, SongPhoneKey(songs_[key == 5 ? 42 : key].get())), expected) << key;
  }
  // The path belongs to song 1 and the size to song 2: both halves occur, but not together.
  EXPECT_EQ(index.FirstRow("/music/1.mp3.1002"), CPhoneKeyIndex::kNoRow) << "path and size of two songs";
  EXPECT_EQ(index.FirstRow(""), CPhoneKeyIndex::kNoRow) << "a song without a file has no key";
  EXPECT_EQ(index.FirstRow("/music/1.mp3"), CPhoneKeyIndex::kNoRow);
}

TEST_F(PhoneKeyIndexTest, AnEmptyListKnowsNoKey) {
  const CPhoneKeyIndex index(rows_);
  EXPECT_EQ(index.FirstRow("/music/0.mp3.1000"), CPhoneKeyIndex::kNoRow);
}

}  // namespace
