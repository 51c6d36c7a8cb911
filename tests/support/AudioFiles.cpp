/*
 * Builds small audio files byte by byte, so that tests can have silent MP3 and FLAC files, a text
 * that only poses as music, and ID3v1 tags without any recorded material. Each function puts its
 * bytes together in memory and passes them to Save, which replaces the file or, for the tag,
 * appends to it. An ID3v1 tag therefore has to be added after the audio is written.
 */
#include "AudioFiles.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Save(const std::string& path, const Bytes& bytes, std::ios::openmode mode) {
  std::ofstream out(path, std::ios::binary | mode);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The FLAC header checksum: polynomial 0x07, starting from 0, highest bit first. The shift is done
// in int, and storing it back in eight bits drops the bit shifted out.
std::uint8_t Crc8(const Bytes& bytes) {
  std::uint8_t crc = 0;
  for (std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1;
  }
  return crc;
}

// Works like Crc8 with 16 bits and polynomial 0x8005, so each byte enters at the top of the
// register.
std::uint16_t Crc16(const Bytes& bytes) {
  std::uint16_t crc = 0;
  for (std::uint8_t byte : bytes) {
    crc ^= static_cast<std::uint16_t>(byte << 8);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ 0x8005 : crc << 1;
  }
  return crc;
}

// Appends exactly width bytes: longer text is cut, shorter text is filled with zeros. The cut
// counts bytes and can split a multi-byte character.
void AppendField(Bytes& bytes, const std::string& text, size_t width) {
  for (size_t i = 0; i < width; ++i) {
    bytes.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
  }
}

}  // namespace

void AudioFiles::WriteMp3(const std::string& path, int frames) {
  // 144 * 128000 / 44100 bytes per frame; zero side information and main
  // data decode as silence.
  constexpr size_t kFrameSize = 417;
  Bytes bytes;
  for (int i = 0; i < frames; ++i) {
    Bytes frame(kFrameSize, 0);
    // The MPEG frame header: sync bits, MPEG-1 Layer III, 128 kbps at 44.1 kHz and no padding.
    // Without padding the 417.96 bytes per frame are rounded down to 417.
    frame[0] = 0xFF;
    frame[1] = 0xFB;
    frame[2] = 0x90;
    frame[3] = 0xC4;
    bytes.insert(bytes.end(), frame.begin(), frame.end());
  }
  Save(path, bytes, std::ios::trunc);
}

void AudioFiles::WriteFlac(const std::string& path, int blocks) {
  constexpr std::uint32_t kBlockSize = 4096;
  constexpr std::uint32_t kRate = 44100;
  const std::uint64_t samples = std::uint64_t{kBlockSize} * blocks;
  // After the magic comes a block header that marks STREAMINFO as the last metadata block, 34
  // bytes long: the 10, 8 and 16 bytes appended next.
  Bytes bytes = {'f', 'L', 'a', 'C', 0x80, 0, 0, 34};
  bytes.insert(bytes.end(), {kBlockSize >> 8, kBlockSize & 0xFF, kBlockSize >> 8,
                             kBlockSize & 0xFF, 0, 0, 0, 0, 0, 0});
  // Sample rate (20 bits), channels - 1 (3), bits - 1 (5), samples (36).
  const std::uint64_t packed = (std::uint64_t{kRate} << 44) | (std::uint64_t{0} << 41) |
                               (std::uint64_t{15} << 36) | samples;
  for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back((packed >> shift) & 0xFF);
  // A zero MD5 means that no checksum of the audio was computed.
  bytes.insert(bytes.end(), 16, 0);
  // The frame number takes one byte, which FLAC's variable-length coding allows only up to 127, so
  // blocks must not exceed 128.
  for (int i = 0; i < blocks; ++i) {
    // Fixed block size 4096, 44.1 kHz, mono, 16 bits; one constant subframe.
    Bytes frame = {0xFF, 0xF8, 0xC9, 0x08, static_cast<std::uint8_t>(i)};
    frame.push_back(Crc8(frame));
    frame.insert(frame.end(), {0x00, 0x00, 0x00});
    // Covers the whole frame including its CRC-8, so it has to be computed after all other bytes
    // are in place.
    const std::uint16_t crc = Crc16(frame);
    frame.push_back(crc >> 8);
    frame.push_back(crc & 0xFF);
    bytes.insert(bytes.end(), frame.begin(), frame.end());
  }
  Save(path, bytes, std::ios::trunc);
}

void AudioFiles::WriteBroken(const std::string& path) {
  // Plain ASCII has no 0xFF byte, so no MPEG frame sync can turn up in it by chance.
  std::string text;
  for (int i = 0; i < 200; ++i) text += "this is not music. ";
  Save(path, Bytes(text.begin(), text.end()), std::ios::trunc);
}

void AudioFiles::AppendId3v1(const std::string& path, const std::string& title,
                             const std::string& artist, const std::string& album) {
  // The fields add up to the fixed ID3v1 size: 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes.
  Bytes tag = {'T', 'A', 'G'};
  AppendField(tag, title, 30);
  AppendField(tag, artist, 30);
  AppendField(tag, album, 30);
  AppendField(tag, "2003", 4);
  AppendField(tag, "", 30);
  tag.push_back(0xFF);
  Save(path, tag, std::ios::app);
}
