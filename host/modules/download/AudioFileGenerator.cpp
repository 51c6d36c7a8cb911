#include "AudioFileGenerator.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "core/PrivateFiles.h"

namespace modules {

namespace {

// The pseudo-random filler: xorshift64, seeded from the song and format.
class Filler {
 public:
  Filler(const std::string& rid, int format_id) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : rid) hash = (hash ^ c) * 1099511628211ull;
    // Setting the low bit keeps the state non-zero; xorshift would otherwise stay at zero for
    // good.
    state_ = (hash ^ static_cast<std::uint64_t>(format_id)) | 1;
  }
  void Fill(unsigned char* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      // Unused bytes of a word carry over to the next call, so the stream does not depend on how
      // callers split it into blocks.
      if (left_ == 0) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        word_ = state_;
        left_ = 8;
      }
      out[i] = static_cast<unsigned char>(word_);
      word_ >>= 8;
      --left_;
    }
  }

 private:
  std::uint64_t state_;
  std::uint64_t word_ = 0;
  int left_ = 0;
};

int Mp3BitrateIndex(int kbps) {
  switch (kbps) {
    case 96: return 7;
    case 128: return 9;
    case 320: return 14;
    default: return 0;
  }
}

std::string_view Magic(int format_id) {
  switch (format_id) {
    case 1: return std::string_view("\x30\x26\xB2\x75\x8E\x66\xCF\x11", 8);
    case 8: return "MAC ";
    case 15: return std::string_view("\x1A\x45\xDF\xA3", 4);
    // The explicit length keeps the leading zero bytes, and the split literal stops the "f" of
    // "ftyp" from being read as part of the hex escape.
    case SongCatalogue::kAacFormat: return std::string_view("\0\0\0\x20" "ftypM4A ", 12);
    default: return "";
  }
}

// MPEG-1 layer III, mono, 48 kHz: a four-byte header, 17 bytes of zero side
// information (no audio data, so silence) and the rest ancillary filler.
void WriteMp3(std::FILE* file, const CatalogueFormat& format, Filler& filler) {
  // A frame lasts 1152 samples, so its length is 144 * bitrate / 48000: 128 kbps gives 384 bytes,
  // with no padding needed.
  const size_t frame_size = static_cast<size_t>(3 * format.kbps);
  std::vector<unsigned char> frame(frame_size, 0);
  frame[0] = 0xFF;
  frame[1] = 0xFB;
  frame[2] = static_cast<unsigned char>(Mp3BitrateIndex(format.kbps) << 4 | 1 << 2);
  frame[3] = 0xC4;
  constexpr size_t kHeaderAndSideInfo = 4 + 17;
  // Only whole frames are written: at 128 kbps a size of 1000 yields two frames, 768 bytes.
  for (std::int64_t written = 0; written + static_cast<std::int64_t>(frame_size) <= format.size;
       written += static_cast<std::int64_t>(frame_size)) {
    filler.Fill(frame.data() + kHeaderAndSideInfo, frame_size - kHeaderAndSideInfo);
    std::fwrite(frame.data(), 1, frame_size, file);
  }
}

void WriteOther(std::FILE* file, const CatalogueFormat& format, Filler& filler) {
  const std::string_view magic = Magic(format.format_id);
  std::int64_t left = format.size;
  // A size smaller than the signature cuts the signature short, so the output never exceeds
  // format.size.
  const size_t head = std::min<std::int64_t>(left, static_cast<std::int64_t>(magic.size()));
  std::fwrite(magic.data(), 1, head, file);
  left -= static_cast<std::int64_t>(head);
  std::vector<unsigned char> block(1 << 20);
  while (left > 0) {
    const size_t count = static_cast<size_t>(std::min<std::int64_t>(left, block.size()));
    filler.Fill(block.data(), count);
    std::fwrite(block.data(), 1, count, file);
    left -= static_cast<std::int64_t>(count);
  }
}

}  // namespace

bool AudioFileGenerator::Write(const std::string& path, const std::string& rid,
                               const CatalogueFormat& format) {
  std::error_code error;
  core::MakePrivateFolder(std::filesystem::path(path).parent_path().string(), error);
  const std::string temporary = path + ".tmp";
  std::FILE* file = core::CreatePrivateFile(temporary);
  if (!file) return false;
  Filler filler(rid, format.format_id);
  if (format.format_id == 2 || format.format_id == 6) {
    WriteMp3(file, format, filler);
  } else {
    WriteOther(file, format, filler);
  }
  const bool written = std::ferror(file) == 0;
  // Closing flushes buffered data and can fail by itself, so both results count.
  if (std::fclose(file) != 0 || !written) {
    std::remove(temporary.c_str());
    return false;
  }
  std::filesystem::rename(temporary, path, error);
  return !error;
}

}  // namespace modules
