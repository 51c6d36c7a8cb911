/*
 * Keeps the byte total in step with the queued texts through each push, replacement and pop, so
 * the bound is checked without walking the queue.
 */
#include "SendQueue.h"

#include <algorithm>

namespace frontend {

bool SendQueue::Push(std::shared_ptr<const std::string> text, int window) {
  if (window != 0) {
    auto older = std::find_if(entries_.begin(), entries_.end(),
                              [window](const Entry& entry) { return entry.window == window; });
    if (older != entries_.end()) {
      bytes_ -= older->text->size();
      entries_.erase(older);
    }
  }
  bytes_ += text->size();
  entries_.push_back(Entry{std::move(text), window});
  if (bytes_ <= max_bytes_) return true;
  // A total equal to the bound still passes; one byte more drops everything, the new text
  // included.
  entries_.clear();
  bytes_ = 0;
  return false;
}

std::shared_ptr<const std::string> SendQueue::Pop() {
  if (entries_.empty()) return nullptr;
  std::shared_ptr<const std::string> text = std::move(entries_.front().text);
  entries_.pop_front();
  bytes_ -= text->size();
  return text;
}

}  // namespace frontend
