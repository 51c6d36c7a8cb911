// A local file of a song: path, size, format and stream details.
#pragma once

#include <cstdint>
#include <string>

// Format codes of local files.
enum LocalFormat {
  kFormatWma = 1,
  kFormatMp3 = 2,
  kFormatApe = 3,
  kFormatFlac = 4,
  kFormatCd = 5,
  kFormatWave = 6,
  kFormatOgg = 7,
  // 8 has no entry, so the codes are not a gapless range to loop over or index by.
  kFormatAc3 = 9,
  kFormatM4a = 10,
  kFormatMidi = 11,
  kFormatTta = 12,
};

// Holds only values, so a copy shares nothing with its source; CSongInfoBase copies it on that
// basis.
class CLocalResource {
 public:
  const std::string& GetPath() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }
  std::int64_t GetFileSize() const { return file_size_; }
  // 64 bits, so sizes beyond 4 GiB fit.
  void SetFileSize(std::int64_t size) { file_size_ = size; }
  int GetFormat() const { return format_; }
  void SetFormat(int format) { format_ = format; }
  const std::string& GetSampleRate() const { return sample_rate_; }
  // Kept as the text it was given; nothing here parses it or adds a unit.
  void SetSampleRate(std::string text) { sample_rate_ = std::move(text); }
  const std::string& GetBps() const { return bit_rate_; }
  void SetBps(std::string text) { bit_rate_ = std::move(text); }
  int GetLength() const { return length_ms_; }
  // 3 minutes 30 seconds is 210000.
  void SetLength(int milliseconds) { length_ms_ = milliseconds; }

 private:
  std::string path_;
  std::int64_t file_size_ = 0;
  // 0 is none of the LocalFormat codes and stands until SetFormat is called.
  int format_ = 0;
  std::string sample_rate_;
  std::string bit_rate_;
  int length_ms_ = 0;
};
