// The rows of a song list by the phone manager's song key (SongPhoneKey).
// The lists that show phone-copy check marks build one per phone message, so
// that matching N keys over M rows costs about N + M instead of N * M.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

class CSongInfoBase;

class CPhoneKeyIndex {
 public:
  // Row i is songs[i]; songs without a local file get no key.
  explicit CPhoneKeyIndex(const std::vector<CSongInfoBase*>& songs);

  // The rows whose song has `key`, in row order; empty for an unknown key.
  const std::vector<int>& RowsOf(const std::string& key) const;

 private:
  std::unordered_map<std::string, std::vector<int>> rows_;
};
