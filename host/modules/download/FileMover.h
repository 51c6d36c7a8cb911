// Puts a finished download in place without overwriting anything: a name
// that is taken gets a numbered variant ("name (1).mp3"), decided by the file
// system at the moment of the move, so two finishing downloads cannot take
// the same name.
#pragma once

#include <string>

namespace modules {

class FileMover {
 public:
  // Moves `from` to `wanted` or its first free variant; the final path, or
  // "" when nothing could be moved.
  static std::string MoveWithoutOverwrite(const std::string& from, const std::string& wanted);
  // The n-th numbered variant of `path` (0 gives `path`).
  static std::string Variant(const std::string& path, int n);
};

}  // namespace modules
