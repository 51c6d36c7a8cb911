// The rows of a song list by the phone manager's song key (SongPhoneKey).
// The lists that show phone-copy check marks build one per phone message, so
// that matching N keys over M rows costs about N + M instead of N * M. The
// keys share one buffer and the table holds row numbers, so that building it
// allocates a few blocks whatever the number of rows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CSongInfoBase;

class CPhoneKeyIndex {
 public:
  static constexpr int kNoRow = -1;

  // Row i is songs[i]; songs without a local file get no key.
  explicit CPhoneKeyIndex(const std::vector<CSongInfoBase*>& songs);

  // The first row whose song has `key`, or kNoRow.
  int FirstRow(std::string_view key) const;
  // The next row after `row` whose song has the same key, or kNoRow.
  int NextRow(int row) const { return next_[static_cast<std::size_t>(row)]; }

 private:
  std::string_view KeyOf(int row) const;
  // The slot that holds `key`'s first row, or the free slot where it goes.
  std::size_t SlotOf(std::string_view key) const;

  // Every row's key, one after the other; a row's key ends at ends_[row].
  std::string keys_;
  std::vector<std::uint32_t> ends_;
  // Open addressing over a power of two of slots, each a key's first row.
  std::vector<int> slots_;
  std::vector<int> next_;
};
