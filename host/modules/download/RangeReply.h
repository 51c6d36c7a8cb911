// What a transfer does with the answer to its request, from the status and
// the headers: a resume appends only to a 206 that starts at the part
// file's length; a 200 (or a range the server ignored) starts the file
// again; a 416 means done only when the announced length is the part's. A
// range of another version (a server that ignores If-Range) is not used.
#pragma once

#include <cstdint>
#include <string>

namespace modules {

class RangeReply {
 public:
  enum class Action {
    kAppend,       // write the body after the part file's bytes
    kStartOver,    // empty the part file and write the body from byte 0
    kComplete,     // the part file already holds the whole file
    kRetryWhole,   // this body cannot be used: ask again for the whole file
    kFail,         // the server refused; see `status()`
  };

  // `offset` is the part file's length when the request was made;
  // `content_range` and `content_length` are the header values, or empty
  // and -1 when absent; `version` says whether the answer's ETag names the
  // part file's version.
  enum class Version { kSame, kOther };
  RangeReply(std::int64_t offset, long status, const std::string& content_range,
             std::int64_t content_length, Version version = Version::kSame);

  Action action() const { return action_; }
  long status() const { return status_; }
  // The whole file's announced length, or -1 when the answer did not say.
  std::int64_t total() const { return total_; }
  // True for refusals that may pass (server errors, throttling).
  bool transient() const;

 private:
  Action action_ = Action::kFail;
  long status_ = 0;
  std::int64_t total_ = -1;
};

}  // namespace modules
