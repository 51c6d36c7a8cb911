/*
 * Converts text between the system code page, UTF-8 and GBK through iconv, and guesses the
 * encoding of bytes that carry no label. ConvertCodePage does the iconv work; AnsiToUtf8 and
 * Utf8ToAnsi call it with the process-wide code page. LegacyTextToUtf8 picks a source encoding for
 * a whole text, and ShownText applies that choice piece by piece when the text as a whole is not
 * UTF-8.
 */
#include "jxlib/CodePage.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "JxLib/Diagnostics.h"
#include "jxlib/StringUtil.h"

namespace {

// SetSystemCodePage stores only values that IconvName knows, so conversions that read this always
// find a name for it.
std::atomic<int> g_system_code_page{kCodePageUtf8};

const char* IconvName(int code_page) {
  switch (code_page) {
    case kCodePageUtf8:
      return "UTF-8";
    case kCodePageGbk:
      return "GBK";
    default:
      return nullptr;
  }
}

// Length of the well-formed UTF-8 sequence at `p`, or 0 when it is not one.
size_t Utf8SequenceLength(const unsigned char* p, size_t available) {
  size_t length = 0;
  if (p[0] < 0x80)
    return 1;
  // Lead bytes 0xC0 and 0xC1 could only start overlong forms, so they count as malformed.
  if ((p[0] & 0xE0) == 0xC0 && p[0] >= 0xC2)
    length = 2;
  else if ((p[0] & 0xF0) == 0xE0)
    length = 3;
  else if ((p[0] & 0xF8) == 0xF0 && p[0] <= 0xF4)
    length = 4;
  else
    return 0;
  if (length > available)
    return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80)
      return 0;
  }
  return length;
}

bool IsGbk(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80)
      continue;
    // A lead byte is 0x81 to 0xFE and needs a trail byte, so a text cut after a lead byte is not
    // GBK.
    if (lead == 0x80 || lead == 0xFF || i + 1 >= bytes.size())
      return false;
    const unsigned char trail = bytes[++i];
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
      return false;
  }
  return true;
}

std::string Latin1ToUtf8(const std::string& bytes) {
  std::string utf8;
  utf8.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      // 0xE9 becomes 0xC3 0xA9: the top two bits go into the first byte, the low six into the
      // second.
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

// No GBK or UTF-8 character holds such a byte, so texts joined from several
// sources are cut there.
bool IsPieceBoundary(char c) {
  return static_cast<unsigned char>(c) < 0x40;
}

class IconvHandle {
 public:
  IconvHandle(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  IconvHandle(const IconvHandle&) = delete;
  IconvHandle& operator=(const IconvHandle&) = delete;
  ~IconvHandle() {
    if (IsValid())
      iconv_close(handle_);
  }

  bool IsValid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return handle_; }

 private:
  iconv_t handle_;
};

}  // namespace

void SetSystemCodePage(int code_page) {
  if (!IconvName(code_page)) {
    JxLib::DiagnosticAssert("code_page", "SetSystemCodePage");
    return;
  }
  g_system_code_page = code_page;
}

int GetSystemCodePage() {
  return g_system_code_page;
}

std::string ConvertCodePage(const std::string& text, int from, int to) {
  // Equal code pages return the text as it is, so invalid bytes are not replaced on this path.
  if (text.empty() || from == to)
    return text;
  const char* from_name = IconvName(from);
  const char* to_name = IconvName(to);
  if (!from_name || !to_name) {
    JxLib::DiagnosticAssert("code_page", "ConvertCodePage");
    return text;
  }
  IconvHandle converter(to_name, from_name);
  if (!converter.IsValid()) {
    JxLib::DiagnosticAssert("iconv_open", "ConvertCodePage");
    return text;
  }

  std::string result;
  result.reserve(text.size() * 2);
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size();
  char buffer[1024];
  while (in_left > 0) {
    char* out = buffer;
    size_t out_left = sizeof(buffer);
    size_t converted = iconv(converter.get(), &in, &in_left, &out, &out_left);
    result.append(buffer, static_cast<size_t>(out - buffer));
    if (converted != static_cast<size_t>(-1))
      break;
    // The buffer is full, but iconv has already moved `in` past what it converted, so the next
    // pass goes on from there with an empty buffer.
    if (errno == E2BIG)
      continue;
    // EILSEQ or EINVAL: skip what cannot be converted. A well-formed UTF-8
    // character missing in the target becomes one '?', not one per byte.
    size_t skip = 1;
    // A four-byte emoji that GBK lacks is skipped whole; with a GBK source only one byte is
    // skipped.
    if (from == kCodePageUtf8) {
      size_t length = Utf8SequenceLength(reinterpret_cast<unsigned char*>(in), in_left);
      if (length > 0)
        skip = length;
    }
    result.push_back('?');
    in += skip;
    in_left -= skip;
    // Puts the converter back into its initial state before it resumes after the gap.
    iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
  }
  return result;
}

std::string AnsiToUtf8(const std::string& text) {
  return ConvertCodePage(text, GetSystemCodePage(), kCodePageUtf8);
}

std::string Utf8ToAnsi(const std::string& text) {
  return ConvertCodePage(text, kCodePageUtf8, GetSystemCodePage());
}

std::string LegacyTextToUtf8(const std::string& bytes) {
  // UTF-8 must be tested first, because its bytes often pass as GBK too: 0xC3 0xA9 is valid in
  // both.
  if (IsUtf8(bytes))
    return bytes;
  if (IsGbk(bytes))
    return ConvertCodePage(bytes, kCodePageGbk, kCodePageUtf8);
  return Latin1ToUtf8(bytes);
}

std::string ShownText(const std::string& text) {
  if (IsUtf8(text))
    return text;
  std::string shown;
  shown.reserve(text.size() * 2);
  for (size_t start = 0; start < text.size();) {
    if (IsPieceBoundary(text[start])) {
      shown += text[start++];
      continue;
    }
    size_t end = start;
    // The piece keeps ASCII letters, since bytes from 0x40 up can be the trail of a GBK character.
    // It holds at least one byte, so the outer loop always advances.
    while (end < text.size() && !IsPieceBoundary(text[end]))
      ++end;
    shown += LegacyTextToUtf8(text.substr(start, end - start));
    start = end;
  }
  return shown;
}
