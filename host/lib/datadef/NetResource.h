// Downloadable formats of a song: one network resource per format, and the
// set of them that the download module delivers for a song.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// Signature record of the song-record library (opaque to the module).
struct Sign {
  std::string value;
};

class CNetResource {
 public:
  CNetResource() = default;
  CNetResource(int kbps, std::uint32_t file_size) : kbps_(kbps), file_size_(file_size) {}
  int GetKpbs() const { return kbps_; }
  std::uint32_t GetFileSize() const { return file_size_; }

 private:
  int kbps_ = 0;
  std::uint32_t file_size_ = 0;
};

// One format of a song as the resource lookup reports it.
struct QualityFormatInfo {
  int format_id = 0;
  std::string format_text;
  Sign sign;
  std::uint32_t size = 0;
  std::int32_t bitrate = 0;
};

class CNetResourceSet {
 public:
  const std::string& GetRid() const { return rid_; }
  void SetRid(std::string rid) { rid_ = std::move(rid); }

  void AddFormat(int format_id, std::uint32_t size, int bitrate) {
    QualityFormatInfo info;
    info.format_id = format_id;
    info.size = size;
    info.bitrate = bitrate;
    formats_[format_id] = info;
  }

  // True and the format's record when the song offers `format_id`.
  bool FindFormat(int format_id, QualityFormatInfo& out) const {
    auto it = formats_.find(format_id);
    if (it == formats_.end()) return false;
    out = it->second;
    return true;
  }

  bool empty() const { return formats_.empty(); }

 private:
  std::string rid_;
  std::map<int, QualityFormatInfo> formats_;
};
