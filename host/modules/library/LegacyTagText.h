// Text of the tag fields that carry no encoding of their own (ID3v1, the
// Latin-1 frames of ID3v2, RIFF INFO). Players of the GBK era wrote the
// system code page there, so such bytes are read as file names are
// (LegacyTextToUtf8: UTF-8, else GBK, else Latin-1); what is written goes
// out as GBK. Install hands TagLib these rules once per process.
#pragma once

#include <string>

namespace modules {

class LegacyTagText {
 public:
  static void Install();

  // Raw bytes of such a field to UTF-8.
  static std::string Decode(const std::string& bytes);
  // UTF-8 to the bytes written into such a field.
  static std::string Encode(const std::string& utf8);
};

}  // namespace modules
