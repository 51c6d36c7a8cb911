/*
 * Turns the bytes of tag fields without a stated encoding into UTF-8 and back, and plugs that into
 * TagLib. Three small handler classes pass parsing to ParseField and, for ID3v1 and RIFF INFO,
 * rendering to RenderField; these two end in Decode and Encode, which can also be called directly.
 * The handlers act on the whole process, so Install has to run before the tags they should affect
 * are read or written.
 */
#include "library/LegacyTagText.h"

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>

#include <mutex>

#include "jxlib/CodePage.h"
#include "jxlib/StringUtil.h"

namespace modules {

namespace {

bool IsAscii(const std::string& bytes) {
  for (unsigned char c : bytes) {
    if (c >= 0x80) return false;
  }
  return true;
}

// Checks form only: a lead of 0x81 to 0xFE needs a trail of 0x40 to 0xFE other than 0x7F. A lead
// at the very end fails, so "caf" plus 0xE9 goes on to Latin-1.
bool IsGbk(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) continue;
    if (lead == 0x80 || lead == 0xFF || i + 1 >= bytes.size()) return false;
    const unsigned char trail = bytes[++i];
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
  }
  return true;
}

std::string Latin1ToUtf8(const std::string& bytes) {
  std::string utf8;
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      // Latin-1 values equal their code points, so two bytes are enough: 0xE9 gives 0xC3 0xA9.
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

TagLib::String ParseField(const TagLib::ByteVector& data) {
  std::string bytes(data.data(), data.size());
  // Fixed-width fields are padded with NULs, so the text ends at the first one.
  bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
  return TagLib::String(LegacyTagText::Decode(bytes), TagLib::String::UTF8);
}

TagLib::ByteVector RenderField(const TagLib::String& text) {
  const std::string bytes = LegacyTagText::Encode(text.to8Bit(true));
  return TagLib::ByteVector(bytes.data(), static_cast<unsigned int>(bytes.size()));
}

class Id3v1Text : public TagLib::ID3v1::StringHandler {
 public:
  TagLib::String parse(const TagLib::ByteVector& data) const override {
    return ParseField(data).stripWhiteSpace();
  }
  TagLib::ByteVector render(const TagLib::String& text) const override {
    return RenderField(text);
  }
};

class Id3v2Latin1Text : public TagLib::ID3v2::Latin1StringHandler {
 public:
  TagLib::String parse(const TagLib::ByteVector& data) const override { return ParseField(data); }
};

class RiffInfoText : public TagLib::RIFF::Info::StringHandler {
 public:
  TagLib::String parse(const TagLib::ByteVector& data) const override { return ParseField(data); }
  TagLib::ByteVector render(const TagLib::String& text) const override {
    return RenderField(text);
  }
};

}  // namespace

void LegacyTagText::Install() {
  static std::once_flag once;
  std::call_once(once, [] {
    // TagLib keeps only the pointers, so the handlers must outlive this lambda.
    static const Id3v1Text id3v1;
    static const Id3v2Latin1Text id3v2;
    static const RiffInfoText riff;
    TagLib::ID3v1::Tag::setStringHandler(&id3v1);
    TagLib::ID3v2::Tag::setLatin1StringHandler(&id3v2);
    TagLib::RIFF::Info::Tag::setStringHandler(&riff);
  });
}

std::string LegacyTagText::Decode(const std::string& bytes) {
  // UTF-8 is tested before GBK because many UTF-8 sequences also pass the GBK check: 0xC3 0xA9 has
  // the form of both.
  if (IsAscii(bytes) || IsUtf8(bytes)) return bytes;
  if (IsGbk(bytes)) return ConvertCodePage(bytes, kCodePageGbk, kCodePageUtf8);
  return Latin1ToUtf8(bytes);
}

std::string LegacyTagText::Encode(const std::string& utf8) {
  if (IsAscii(utf8)) return utf8;
  return ConvertCodePage(utf8, kCodePageUtf8, kCodePageGbk);
}

}  // namespace modules
