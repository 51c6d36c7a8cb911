/*
 * Maps phone keys to song rows with an open-addressing hash table. The constructor joins all keys
 * into one string with their end offsets, then fills the slots; a slot holds the first row of a
 * key, and next_ links it to later rows with the same key. FirstRow repeats the probe used for the
 * build.
 */
#include "common/PhoneKeyIndex.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "local/LocalPages.h"

CPhoneKeyIndex::CPhoneKeyIndex(const std::vector<CSongInfoBase*>& songs)
    : next_(songs.size(), kNoRow) {
  ends_.reserve(songs.size());
  for (CSongInfoBase* song : songs) {
    AppendSongPhoneKey(keys_, song);
    ends_.push_back(static_cast<std::uint32_t>(keys_.size()));
  }
  // At most half full, so that probes stay short.
  slots_.assign(std::bit_ceil(std::max<std::size_t>(8, songs.size() * 2)), kNoRow);
  // From the last row up, so that each key's chain runs in row order.
  for (int row = static_cast<int>(songs.size()) - 1; row >= 0; --row) {
    const std::string_view key = KeyOf(row);
    // A song without a key is left out, so no lookup finds it.
    if (key.empty()) continue;
    int& first = slots_[SlotOf(key)];
    // If rows 2 and 5 share a key, 5 is stored first; 2 then takes the slot and links to 5.
    next_[static_cast<std::size_t>(row)] = first;
    first = row;
  }
}

int CPhoneKeyIndex::FirstRow(std::string_view key) const {
  if (key.empty()) return kNoRow;
  return slots_[SlotOf(key)];
}

std::string_view CPhoneKeyIndex::KeyOf(int row) const {
  const std::size_t end = ends_[static_cast<std::size_t>(row)];
  const std::size_t begin = row == 0 ? 0 : ends_[static_cast<std::size_t>(row) - 1];
  return std::string_view(keys_).substr(begin, end - begin);
}

std::size_t CPhoneKeyIndex::SlotOf(std::string_view key) const {
  // The slot count is a power of two, so the mask replaces a modulo; the empty half guarantees
  // that probing ends.
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = std::hash<std::string_view>()(key) & mask;
  while (slots_[slot] != kNoRow && KeyOf(slots_[slot]) != key) slot = (slot + 1) & mask;
  return slot;
}
