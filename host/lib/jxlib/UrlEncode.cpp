/*
 * Percent-encodes and decodes text byte by byte, without regard to its character encoding. Encode
 * and EncodeQuery differ only in how Percent writes a space. A literal plus sign is always written
 * as %2B, so Decode can read '+' as a space and reverse either form.
 */
#include "jxlib/UrlEncode.h"

#include <cstring>

namespace {

bool IsUnreserved(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
    return true;
  // strchr also finds the terminating zero of its list, so a NUL byte has to be ruled out first.
  return c != '\0' && std::strchr("-_.~!*'()", c) != nullptr;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

std::string Percent(const std::string& text, bool space_as_plus) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(text.size() * 3);
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (IsUnreserved(byte)) {
      result.push_back(c);
    } else if (space_as_plus && byte == ' ') {
      result.push_back('+');
    } else {
      result.push_back('%');
      result.push_back(kHex[byte >> 4]);
      result.push_back(kHex[byte & 0x0F]);
    }
  }
  return result;
}

}  // namespace

std::string UrlEncode::Encode(const std::string& text) {
  return Percent(text, false);
}

std::string UrlEncode::EncodeQuery(const std::string& text) {
  return Percent(text, true);
}

std::string UrlEncode::Decode(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      result.push_back(' ');
      continue;
    }
    // Both hex digits must lie within the text; a "%4" at the end is copied as it stands.
    if (c == '%' && i + 2 < text.size()) {
      int high = HexValue(text[i + 1]);
      int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        // "%41" gives 4 * 16 + 1 = 65, which is 'A'.
        result.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    result.push_back(c);
  }
  return result;
}
