// Reads a music file's tags and audio properties with TagLib. Called on the
// scanner's worker thread; it keeps no state.
#pragma once

#include <string>

#include "library/TrackRecord.h"

namespace modules {

class TagReader {
 public:
  // The format code of a file the library reads, by its extension; 0 for
  // any other file.
  static int FormatOf(const std::string& path);

  // Fills the tags, format and audio properties of the file at
  // `track.path`. False when it holds no audio stream that TagLib can read.
  static bool Read(TrackRecord& track);
};

}  // namespace modules
