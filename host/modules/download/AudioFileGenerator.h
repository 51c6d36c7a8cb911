// Writes the audio files of the catalogue: each file starts as its format
// does (MP3 files are whole frames that decode as silence) and carries
// bytes that depend on the song and the position, so that a transfer that
// lands a byte in the wrong place shows in the result.
#pragma once

#include <string>

#include "SongCatalogue.h"

namespace modules {

class AudioFileGenerator {
 public:
  // Writes the file at `path` through a temporary name, so that a reader
  // never sees half a file. False when it cannot be written.
  static bool Write(const std::string& path, const std::string& rid,
                    const CatalogueFormat& format);
};

}  // namespace modules
