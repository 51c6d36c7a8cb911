/*
 * Checks two queries on song lists: the recursive song count over nested groups and the test for
 * all songs being checked.
 */
#include "datadef/SongListBase.h"

#include <gtest/gtest.h>

#include "datadef/SongInfoBase.h"

namespace {

TEST(SongListBaseTest, TotalSongCountIncludesAllSubGroups) {
  CSongInfoBase songs[5];
  CSongListBase root("root");
  CSongListBase pop("Pop");
  CSongListBase old("Old");
  CSongListBase empty("Empty");
  root.GetSongInfoVector() = {&songs[0]};
  pop.GetSongInfoVector() = {&songs[1], &songs[2]};
  old.GetSongInfoVector() = {&songs[3], &songs[4]};
  pop.GetChildrenVector() = {&old};
  // The null child has to be skipped. Root's own song, two in Pop and two in Old, nested below
  // Pop, add up to 5.
  root.GetChildrenVector() = {&pop, &empty, nullptr};

  EXPECT_EQ(root.GetTotalSongCount(), 5);
  EXPECT_EQ(pop.GetTotalSongCount(), 4);
  EXPECT_EQ(empty.GetTotalSongCount(), 0);
}

TEST(SongListBaseTest, IsAllCheckedNeedsSongsAndEveryOneChecked) {
  CSongInfoBase songs[2];
  CSongListBase list("list");
  EXPECT_FALSE(list.IsAllChecked()) << "an empty list is not all checked";

  list.GetSongInfoVector() = {&songs[0], &songs[1]};
  // With one of two songs checked the answer is still false.
  songs[0].SetChecked(true);
  EXPECT_FALSE(list.IsAllChecked());
  songs[1].SetChecked(true);
  EXPECT_TRUE(list.IsAllChecked());
}

}  // namespace
