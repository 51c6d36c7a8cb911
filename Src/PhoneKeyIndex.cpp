/*
 * Builds the key-to-rows map once from the song list, then answers lookups from it.
 */
#include "PhoneKeyIndex.h"

#include "LocalPages.h"

CPhoneKeyIndex::CPhoneKeyIndex(const std::vector<CSongInfoBase*>& songs) {
  rows_.reserve(songs.size());
  for (int row = 0; row < static_cast<int>(songs.size()); ++row) {
    std::string key = SongPhoneKey(songs[row]);
    // Songs sharing a key collect in one entry: rows 0 and 3 give {0, 3}.
    if (!key.empty()) rows_[std::move(key)].push_back(row);
  }
}

const std::vector<int>& CPhoneKeyIndex::RowsOf(const std::string& key) const {
  static const std::vector<int> kNone;
  auto found = rows_.find(key);
  return found == rows_.end() ? kNone : found->second;
}
