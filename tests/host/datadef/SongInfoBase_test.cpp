/*
 * Covers copying, assigning and cloning of songs that hold a local resource by pointer. Each song
 * must end up with a resource of its own, or with none if its source had none.
 */
#include "datadef/SongInfoBase.h"

#include <gtest/gtest.h>

#include <memory>

#include "datadef/PlaySongInfo.h"

namespace {

TEST(SongInfoBaseTest, CopyOwnsItsOwnLocalResource) {
  CLocalResource res;
  res.SetPath("D:\\Music\\a.mp3");
  res.SetFileSize(4096);
  CSongInfoBase song;
  song.SetSongName("晴天");
  song.SetLocalRes(&res);

  CSongInfoBase copy(song);
  ASSERT_NE(copy.GetLocalRes(), nullptr);
  EXPECT_NE(copy.GetLocalRes(), song.GetLocalRes()) << "a shared resource would be freed twice";
  EXPECT_EQ(copy.GetLocalRes()->GetPath(), "D:\\Music\\a.mp3");
  // Writing 1 through the copy while the original still reads 4096 proves that the two are
  // separate objects.
  copy.GetLocalRes()->SetFileSize(1);
  EXPECT_EQ(song.GetLocalRes()->GetFileSize(), 4096);

  CSongInfoBase assigned;
  assigned.SetLocalRes(&res);
  assigned = CSongInfoBase();
  EXPECT_EQ(assigned.GetLocalRes(), nullptr) << "assigning a song without a file drops it";
  // The alias turns the next line into a self-assignment.
  const CSongInfoBase& same = assigned;
  assigned = same;
  EXPECT_EQ(assigned.GetLocalRes(), nullptr);
}

TEST(SongInfoBaseTest, CloneKeepsTheDerivedType) {
  CPlaySongInfo song;
  CLocalResource res;
  res.SetPath("/music/b.flac");
  song.SetLocalRes(&res);
  // Clone is called through the base type, so only virtual dispatch can yield a CPlaySongInfo. The
  // caller owns the result.
  std::unique_ptr<CSongInfoBase> clone(static_cast<const CSongInfoBase&>(song).Clone());
  EXPECT_NE(dynamic_cast<CPlaySongInfo*>(clone.get()), nullptr);
  EXPECT_EQ(clone->GetLocalRes()->GetPath(), "/music/b.flac");
}

}  // namespace
