// What the server has still to write to one tab's socket. Only the last
// frame of a window is drawn, so a window's newer frame takes the place of
// its older one that still waits (behind everything queued before it); every
// other message is kept, up to a bound in bytes past which the tab is too
// far behind to be served. Server thread only.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

namespace frontend {

class SendQueue {
 public:
  explicit SendQueue(std::size_t max_bytes) : max_bytes_(max_bytes) {}

  // `window` 0: not a frame. False when the queue went past its bound; it is
  // then emptied.
  bool Push(std::shared_ptr<const std::string> text, int window = 0);
  // The next message, taken out of the queue; none when it is empty.
  std::shared_ptr<const std::string> Pop();

  bool empty() const { return entries_.empty(); }
  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    std::shared_ptr<const std::string> text;
    int window;
  };

  std::size_t max_bytes_;
  std::deque<Entry> entries_;
  std::size_t bytes_ = 0;
};

}  // namespace frontend
