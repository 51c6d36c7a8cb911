/*
 * Byte-wise string helpers for case, trimming, formatting and splitting, and UTF-8 helpers that
 * work without decoding code points. Case changes and case-blind comparison share AsciiLower and
 * AsciiUpper, which do not depend on the locale. Utf8Length and Utf8PrefixBytes count the bytes
 * that are not continuation bytes and do not validate; IsUtf8 does the strict check.
 */
#include "jxlib/StringUtil.h"

#include <cstdarg>
#include <cstdio>

namespace {

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsTrimmed(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string Str2Lower(std::string text) {
  for (char& c : text)
    c = AsciiLower(c);
  return text;
}

std::string Str2Upper(std::string text) {
  for (char& c : text)
    c = AsciiUpper(c);
  return text;
}

std::string TrimString(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsTrimmed(text[begin]))
    ++begin;
  while (end > begin && IsTrimmed(text[end - 1]))
    --end;
  return text.substr(begin, end - begin);
}

std::string StringFormat(const char* format, ...) {
  if (!format)
    return std::string();
  va_list args;
  va_start(args, format);
  va_list measure;
  // vsnprintf uses up its argument list, so the measuring pass runs on a copy and the writing pass
  // on the original.
  va_copy(measure, args);
  int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string result;
  // An empty result and a formatting error, which is negative, both return an empty string.
  if (length > 0) {
    result.resize(static_cast<size_t>(length));
    // The extra byte is for the terminator, which lands on the string's own terminating zero.
    std::vsnprintf(result.data(), result.size() + 1, format, args);
  }
  va_end(args);
  return result;
}

std::vector<std::string> SplitString(const std::string& text, const std::string& separator) {
  std::vector<std::string> fields;
  if (text.empty())
    return fields;
  // find would match an empty separator at start without moving on, and the loop below would never
  // end.
  if (separator.empty()) {
    fields.push_back(text);
    return fields;
  }
  size_t start = 0;
  // Ends as soon as start reaches the end of the text, so "a,,b," split at "," gives "a", "" and
  // "b".
  while (start < text.size()) {
    size_t found = text.find(separator, start);
    if (found == std::string::npos) {
      fields.push_back(text.substr(start));
      break;
    }
    fields.push_back(text.substr(start, found - start));
    start = found + separator.size();
  }
  return fields;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  // A text shorter than the prefix compares as unequal, so no length check is needed.
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (prefix.size() > text.size())
    return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiLower(text[i]) != AsciiLower(prefix[i]))
      return false;
  }
  return true;
}

bool ContainsText(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

size_t Utf8Length(const std::string& text) {
  size_t count = 0;
  for (char c : text) count += IsContinuationByte(c) ? 0 : 1;
  return count;
}

size_t Utf8PrefixBytes(const std::string& text, size_t characters) {
  size_t bytes = 0;
  for (size_t seen = 0; bytes < text.size(); ++bytes) {
    // Stops at the first byte of the character after the wanted ones, so none is cut in half. For
    // a three-byte character followed by "a", one character gives 3.
    if (!IsContinuationByte(text[bytes]) && seen++ == characters) break;
  }
  return bytes;
}

bool IsUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = text[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t trail = 0;
    // The allowed range of the first continuation byte rules out overlong
    // forms, surrogates and code points past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      trail = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      trail = 2;
      // E0 9F BF would spell U+07FF in three bytes where two are enough.
      if (lead == 0xE0) low = 0xA0;
      // ED A0 80 would be U+D800, the first surrogate.
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      trail = 3;
      if (lead == 0xF0) low = 0x90;
      // F4 90 80 80 would be U+110000, just past the last code point.
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // The lead byte and its trail bytes must all fit: with trail 2, two remaining bytes are too
    // few.
    if (text.size() - i <= trail) return false;
    for (size_t k = 1; k <= trail; ++k) {
      const unsigned char byte = text[i + k];
      if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) return false;
    }
    i += trail + 1;
  }
  return true;
}
