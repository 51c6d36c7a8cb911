// Tags and audio properties of generated files through TagLib, the legacy
// code page of the fields that carry no encoding, and tags written back.
#include <gtest/gtest.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "AudioFiles.h"
#include "TestHost.h"
#include "datadef/LocalResource.h"
#include "library/LegacyTagText.h"
#include "library/TagReader.h"
#include "library/TagWriter.h"

namespace {

using modules::LegacyTagText;
using modules::TagReader;
using modules::TagWriter;
using modules::TrackRecord;

// Makes small MP3, FLAC and WAV files, tags them through TagWriter, raw ID3v1 bytes, TagLib itself
// or a hand-built RIFF list, and reads them back. The caller puts a path into a TrackRecord, and
// TagReader::Read fills in the rest. These constants are GBK, two bytes to a character, so each
// holds six bytes; the escapes keep them independent of the source file's encoding.
constexpr char kGbkTitle[] = "\xB6\xAB\xB7\xE7\xC6\xC6";  // 东风破
constexpr char kGbkArtist[] = "\xD6\xDC\xBD\xDC\xC2\xD7";  // 周杰伦

// A WAV of silence with a RIFF INFO list holding the given bytes.
void WriteWavWithInfo(const std::string& path, const std::string& title,
                      const std::string& artist) {
  // RIFF stores numbers with the lowest byte first: 44100 is 0xAC44 and is appended as 44 AC 00
  // 00.
  auto le32 = [](std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  // A chunk is a four-character id, the length of its body and the body. An odd body is followed
  // by a pad byte that the length does not count: the six-byte title with its closing zero has
  // length 7 but takes 8 bytes. Without the pad, the next chunk would start at an odd offset and
  // be misread.
  auto chunk = [&](const std::string& id, const std::string& body) {
    std::string out = id;
    le32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
    if (body.size() % 2) out += '\0';
    return out;
  };
  // Two 16-bit fields, PCM as the format and one channel. The byte rate below is 44100 samples of
  // 2 bytes, 88200, so the 88200 zero bytes of data are one second of sound. A brace list is used
  // because a plain literal would end at its first zero byte.
  std::string format = {1, 0, 1, 0};
  le32(format, 44100);
  le32(format, 88200);
  format += std::string{2, 0, 16, 0};
  const std::string info = "INFO" + chunk("INAM", title + '\0') + chunk("IART", artist + '\0');
  const std::string body = "WAVE" + chunk("fmt ", format) +
                           chunk("data", std::string(88200, '\0')) + chunk("LIST", info);
  std::ofstream(path, std::ios::binary) << chunk("RIFF", body);
}

class TagReaderTest : public testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return host.temp_dir() + name; }

  // EXPECT is used because ASSERT needs a function that returns void. After a failed read the test
  // goes on and compares whatever the track holds.
  static TrackRecord Read(const std::string& path) {
    TrackRecord track;
    track.path = path;
    EXPECT_TRUE(TagReader::Read(track)) << path;
    return track;
  }

  TestHost host;
};

TEST_F(TagReaderTest, ReadsTagsAndPropertiesOfMp3AndFlac) {
  const std::string mp3 = PathOf("a.mp3");
  const std::string flac = PathOf("b.flac");
  AudioFiles::WriteMp3(mp3);
  AudioFiles::WriteFlac(flac);
  ASSERT_TRUE(TagWriter::Write(mp3, "晴天", "周杰伦", "叶惠美"));
  ASSERT_TRUE(TagWriter::Write(flac, "稻香", "周杰伦", "魔杰座"));

  const TrackRecord a = Read(mp3);
  EXPECT_EQ(a.format, kFormatMp3);
  EXPECT_EQ(a.title, "晴天");
  EXPECT_EQ(a.artist, "周杰伦");
  EXPECT_EQ(a.album, "叶惠美");
  EXPECT_EQ(a.sample_rate_hz, 44100);
  EXPECT_EQ(a.bit_rate_kbps, 128);
  // An MP3 frame of 1152 samples at 44100 Hz lasts about 26 ms, so 40 frames make 1045 ms and the
  // tolerance covers a difference of one frame.
  EXPECT_NEAR(a.length_ms, 1045, 30);
  const TrackRecord b = Read(flac);
  EXPECT_EQ(b.format, kFormatFlac);
  EXPECT_EQ(b.title, "稻香");
  EXPECT_EQ(b.sample_rate_hz, 44100);
  // FLAC's stream header gives the number of samples, so a tolerance of 2 ms is enough here.
  EXPECT_NEAR(b.length_ms, 928, 2);
}

TEST_F(TagReaderTest, FieldsWithoutAnEncodingReadAsGbk) {
  const std::string id3v1 = PathOf("v1.mp3");
  AudioFiles::WriteMp3(id3v1);
  AudioFiles::AppendId3v1(id3v1, kGbkTitle, kGbkArtist, "");
  const std::string id3v2 = PathOf("v2.mp3");
  AudioFiles::WriteMp3(id3v2);
  {
    TagLib::MPEG::File file(id3v2.c_str());
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame("TIT2", TagLib::String::Latin1);
    // Taken as Latin-1, each GBK byte becomes one character, and saving the frame as Latin-1
    // writes the same six bytes. The frame then declares an encoding that its text does not have.
    frame->setText(TagLib::String(std::string(kGbkTitle), TagLib::String::Latin1));
    // The tag takes ownership of the frame and frees it, so there is no delete here. Passing true
    // creates the ID3v2 tag that the new file lacks.
    file.ID3v2Tag(true)->addFrame(frame);
    // StripOthers removes other kinds of tag, so the title read later can come from this frame
    // alone. The block closes the file before TagReader opens it.
    ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers,
                          TagLib::ID3v2::v3));
  }
  const std::string wav = PathOf("info.wav");
  WriteWavWithInfo(wav, kGbkTitle, kGbkArtist);

  EXPECT_EQ(Read(id3v1).title, "东风破");
  EXPECT_EQ(Read(id3v1).artist, "周杰伦");
  EXPECT_EQ(Read(id3v2).title, "东风破") << "an ID3v2 Latin-1 frame";
  const TrackRecord info = Read(wav);
  EXPECT_EQ(info.format, kFormatWave);
  EXPECT_EQ(info.title, "东风破") << "RIFF INFO";
  EXPECT_EQ(info.artist, "周杰伦");
}

// The cases set a precedence: valid UTF-8 is kept, otherwise valid GBK is converted, and Latin-1
// takes the rest. The GBK title begins with 0xB6, which cannot start a UTF-8 sequence, so it moves
// on to the second step.
TEST_F(TagReaderTest, LegacyTextKeepsUtf8AndFallsBackToLatin1) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"Sunny Day", "Sunny Day"},
      {"晴天", "晴天"},                  // UTF-8 written where Latin-1 belongs
      {kGbkTitle, "东风破"},
      {"Caf\xE9 \xE0 Paris", "Café à Paris"},  // not GBK: 0xE9 0x20 is no pair
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LegacyTagText::Decode(c.bytes), c.text) << c.text;
}

TEST_F(TagReaderTest, WrittenTagsReadBackAndId3v1GoesOutAsGbk) {
  const std::string mp3 = PathOf("edit.mp3");
  AudioFiles::WriteMp3(mp3);
  // The old ID3v1 tag is there before the write, so the check on the last 128 bytes fails if the
  // writer leaves it as it was.
  AudioFiles::AppendId3v1(mp3, "old", "old", "");

  ASSERT_TRUE(TagWriter::Write(mp3, "东风破", "周杰伦", "叶惠美"));

  const TrackRecord track = Read(mp3);
  EXPECT_EQ(track.title, "东风破");
  EXPECT_EQ(track.album, "叶惠美");
  std::ifstream in(mp3, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 128u);
  // An ID3v1 tag fills the last 128 bytes of a file: the mark TAG, then the title from offset 3.
  // Three characters take 6 bytes in GBK, where UTF-8 would need 9.
  const std::string id3v1 = bytes.substr(bytes.size() - 128);
  EXPECT_EQ(id3v1.substr(0, 3), "TAG");
  EXPECT_EQ(id3v1.substr(3, 6), kGbkTitle) << "legacy readers see the system code page";
}

TEST_F(TagReaderTest, FilesThatAreNoMusicAreNotRead) {
  const std::string broken = PathOf("broken.mp3");
  AudioFiles::WriteBroken(broken);
  TrackRecord track;
  track.path = broken;
  EXPECT_FALSE(TagReader::Read(track));
  track.path = PathOf("gone.flac");
  EXPECT_FALSE(TagReader::Read(track));
  // The format follows from the extension, whatever its case, and 0 stands for a file that is no
  // music.
  EXPECT_EQ(TagReader::FormatOf("/m/a.MP3"), kFormatMp3);
  EXPECT_EQ(TagReader::FormatOf("/m/a.txt"), 0);
  EXPECT_FALSE(TagWriter::Write(track.path, "a", "b", "c"));
}

// A fuzzer's input (its first byte picks the extension): a WMA header that
// declares tens of thousands of empty descriptors, which TagLib reads one by
// one. It is no song, and reading it ends.
TEST_F(TagReaderTest, AWmaHeaderFloodedWithDescriptorsIsNoSong) {
  std::ifstream input(std::string(UIDOWNLOAD_SOURCE_DIR) + "/fuzz/corpus/tags/asf_descriptor_flood",
                      std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(input)), {});
  // A missing corpus file would give an empty string, for which substr(1) throws; a single byte
  // would leave an empty file, and the test would pass without reading a header.
  ASSERT_GT(bytes.size(), 1u);
  const std::string flood = PathOf("flood.wma");
  std::ofstream(flood, std::ios::binary) << bytes.substr(1);
  TrackRecord track;
  track.path = flood;
  EXPECT_FALSE(TagReader::Read(track));
}

}  // namespace
