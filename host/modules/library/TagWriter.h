// Writes edited song information back into a music file's tags with
// TagLib (ID3v2.4 and ID3v1 for MP3, the native tags elsewhere).
#pragma once

#include <string>

namespace modules {

class TagWriter {
 public:
  // False when the file cannot be opened or saved; the file is then left
  // as it was.
  static bool Write(const std::string& path, const std::string& title, const std::string& artist,
                    const std::string& album);
};

}  // namespace modules
