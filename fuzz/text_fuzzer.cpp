// URL decoding, the UTF-8/GBK conversions, the reading of raw names and the
// path helpers on arbitrary bytes. Besides the sanitizers, it checks what
// callers rely on: decoding what was encoded gives the text back, a name is
// shown as UTF-8 (which it keeps), JSON of any bytes is written, and a
// resolved path resolves to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "jxlib/CodePage.h"
#include "jxlib/JsonText.h"
#include "jxlib/Path.h"
#include "jxlib/StringUtil.h"
#include "jxlib/UrlEncode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const std::string decoded = UrlEncode::Decode(text);
  if (UrlEncode::Decode(UrlEncode::Encode(decoded)) != decoded) std::abort();
  if (UrlEncode::Decode(UrlEncode::EncodeQuery(decoded)) != decoded) std::abort();

  const std::string from_gbk = ConvertCodePage(text, kCodePageGbk, kCodePageUtf8);
  ConvertCodePage(from_gbk, kCodePageUtf8, kCodePageGbk);
  AnsiToUtf8(Utf8ToAnsi(decoded));
  Utf8PrefixBytes(text, Utf8Length(text) / 2);
  const std::string shown = ShownText(text);
  if (!IsUtf8(shown) || ShownText(shown) != shown) std::abort();
  if (nlohmann::json::parse(DumpJson({{text, text}}), nullptr, false).is_discarded()) std::abort();

  const std::string normal = Dir::NormalizePath(text);
  if (Dir::NormalizePath(normal) != normal) std::abort();
  Dir::HasControlCharacter(text);
  Dir::GetFileExtension(text);
  Dir::GetFilePath(text);
  Dir::GetShortFileName(text);
  Dir::ConfirmDirectory(text);
  Dir::ToNative(text);
  const std::size_t half = size / 2;
  Dir::JoinPath(text.substr(0, half), text.substr(half));
  TrimString(text);
  SplitString(text, ";");
  return 0;
}
