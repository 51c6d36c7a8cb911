/*
 * Plugs string handlers into TagLib so that tag text without a declared encoding is converted by
 * this program's rules. Bytes read pass through ParseField to Decode, and text to be written
 * passes through RenderField to Encode. Install must run before the first tag is read or written,
 * and it affects every use of TagLib in the process.
 */
#include "library/LegacyTagText.h"

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>

#include <mutex>

#include "jxlib/CodePage.h"

namespace modules {

namespace {

bool IsAscii(const std::string& bytes) {
  for (unsigned char c : bytes) {
    if (c >= 0x80) return false;
  }
  return true;
}

TagLib::String ParseField(const TagLib::ByteVector& data) {
  std::string bytes(data.data(), data.size());
  // Fixed-width fields are padded with NUL bytes: "Song\0\0\0" becomes "Song", and anything after
  // the first NUL is dropped.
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
    // ID3v1 fields may also be padded with spaces, which are no part of the text.
    return ParseField(data).stripWhiteSpace();
  }
  TagLib::ByteVector render(const TagLib::String& text) const override {
    return RenderField(text);
  }
};

// Covers reading only, as TagLib's Latin-1 handler has no render step to override.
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
    // TagLib keeps the bare pointers and does not own the handlers, so they are static and outlive
    // this call.
    static const Id3v1Text id3v1;
    static const Id3v2Latin1Text id3v2;
    static const RiffInfoText riff;
    TagLib::ID3v1::Tag::setStringHandler(&id3v1);
    TagLib::ID3v2::Tag::setLatin1StringHandler(&id3v2);
    TagLib::RIFF::Info::Tag::setStringHandler(&riff);
  });
}

std::string LegacyTagText::Decode(const std::string& bytes) { return LegacyTextToUtf8(bytes); }

std::string LegacyTagText::Encode(const std::string& utf8) {
  // ASCII bytes are the same in GBK, so no conversion is needed. Other text changes length: "中" is
  // three bytes in UTF-8 and two in GBK (D6 D0).
  if (IsAscii(utf8)) return utf8;
  return ConvertCodePage(utf8, kCodePageUtf8, kCodePageGbk);
}

}  // namespace modules
