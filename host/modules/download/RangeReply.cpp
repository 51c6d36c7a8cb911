/*
 * Parses Content-Range first, then lets the status code choose the action; the constructor does
 * all the deciding and the accessors read its result. A first byte of -1 stands for a reply
 * without a range, and a total of -1 for an unknown length.
 */
#include "RangeReply.h"

#include <cstdio>

namespace modules {

namespace {

// "bytes first-last/total" (total may be "*") or "bytes */total".
bool ParseContentRange(const std::string& text, std::int64_t& first, std::int64_t& total) {
  long long a = 0;
  long long b = 0;
  long long t = -1;
  // The last byte counts from 0, so it must stay below the total: "bytes 100-199/200" gives first
  // 100 and total 200.
  if (std::sscanf(text.c_str(), "bytes %lld-%lld/%lld", &a, &b, &t) == 3 && a <= b && b < t) {
    first = a;
    total = t;
    return true;
  }
  if (std::sscanf(text.c_str(), "bytes %lld-%lld/*", &a, &b) == 2 && a <= b) {
    first = a;
    total = -1;
    return true;
  }
  if (std::sscanf(text.c_str(), "bytes */%lld", &t) == 1 && t >= 0) {
    first = -1;
    total = t;
    return true;
  }
  return false;
}

}  // namespace

RangeReply::RangeReply(std::int64_t offset, long status, const std::string& content_range,
                       std::int64_t content_length, Version version)
    : status_(status) {
  std::int64_t first = -1;
  std::int64_t total = -1;
  const bool has_range = ParseContentRange(content_range, first, total);
  switch (status) {
    case 200:
      action_ = Action::kStartOver;
      total_ = content_length;
      return;
    case 206:
      if (!has_range || first != offset || version == Version::kOther) {
        action_ = Action::kRetryWhole;
        return;
      }
      action_ = Action::kAppend;
      // Content-Length of a 206 covers only the part sent: offset 100 plus 50 bytes gives a total
      // of 150.
      total_ = total >= 0 ? total
                          : (content_length >= 0 ? offset + content_length : -1);
      return;
    case 416:
      if (has_range && first < 0 && offset > 0 && total == offset) {
        action_ = Action::kComplete;
        total_ = total;
      } else {
        action_ = Action::kRetryWhole;
      }
      return;
    default:
      action_ = Action::kFail;
  }
}

bool RangeReply::transient() const {
  return status_ >= 500 || status_ == 408 || status_ == 429 || status_ == 0;
}

}  // namespace modules
