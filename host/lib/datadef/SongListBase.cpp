/*
 * Counts the songs of a whole tree of lists and tells whether a list's own songs are all checked.
 */
#include "datadef/SongListBase.h"

#include "datadef/SongInfoBase.h"

int CSongListBase::GetTotalSongCount() const {
  int count = static_cast<int>(songs_.size());
  // 3 songs here and children with 2 and 4 give 9.
  for (const CSongListBase* child : children_) {
    if (child) count += child->GetTotalSongCount();
  }
  return count;
}

bool CSongListBase::IsAllChecked() const {
  // Otherwise the loop would call an empty list all checked.
  if (songs_.empty()) return false;
  for (const CSongInfoBase* song : songs_) {
    if (song && !song->IsChecked()) return false;
  }
  return true;
}
