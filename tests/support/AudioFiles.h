// Small music files made by the tests: an MP3 of silent MPEG frames, a FLAC
// of constant frames (both valid streams that players and TagLib read), an
// ID3v1 tag written as raw bytes (for legacy code pages), and a file that
// only looks like music. Tests tag files through TagLib with TagWriter.
#pragma once

#include <string>

class AudioFiles {
 public:
  // `frames` MPEG-1 Layer III frames at 128 kbps, 44.1 kHz, mono (26 ms each).
  static void WriteMp3(const std::string& path, int frames = 40);
  // `blocks` frames of 4096 samples at 44.1 kHz, 16 bits, mono (93 ms each).
  static void WriteFlac(const std::string& path, int blocks = 10);
  static void WriteBroken(const std::string& path);

  // Appends an ID3v1 tag whose fields hold these bytes as they are.
  static void AppendId3v1(const std::string& path, const std::string& title,
                          const std::string& artist, const std::string& album);
};
