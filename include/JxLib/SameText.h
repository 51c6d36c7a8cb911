// Equality of two texts without a library call when they are short.
//
// Every observer message compares its observer name, and most of them a list
// name, against one seen before; these texts are a few dozen bytes at most,
// where a call to memcmp costs more than the comparison. Up to 32 bytes the
// texts are compared as overlapping machine words, longer ones by memcmp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace JxLib {

namespace detail {

template <typename Word>
[[gnu::always_inline]] inline Word LoadWord(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof(word));
  return word;
}

// Whether the words at `offset` differ in the two texts.
template <typename Word>
[[gnu::always_inline]] inline Word WordDifference(const char* a, const char* b,
                                                  std::size_t offset) {
  return LoadWord<Word>(a + offset) ^ LoadWord<Word>(b + offset);
}

}  // namespace detail

[[gnu::always_inline]] inline bool SameText(const char* a, const char* b, std::size_t size) {
  using detail::WordDifference;
  using Long = std::uint64_t;
  using Short = std::uint32_t;
  if (size >= 8 && size <= 16) {
    return (WordDifference<Long>(a, b, 0) | WordDifference<Long>(a, b, size - 8)) == 0;
  }
  if (size > 16 && size <= 32) {
    return (WordDifference<Long>(a, b, 0) | WordDifference<Long>(a, b, 8) |
            WordDifference<Long>(a, b, size - 16) | WordDifference<Long>(a, b, size - 8)) == 0;
  }
  if (size >= 4 && size < 8) {
    return (WordDifference<Short>(a, b, 0) | WordDifference<Short>(a, b, size - 4)) == 0;
  }
  if (size < 4) {
    for (std::size_t i = 0; i < size; ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }
  return std::memcmp(a, b, size) == 0;
}

[[gnu::always_inline]] inline bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && SameText(a.data(), b.data(), a.size());
}

}  // namespace JxLib
