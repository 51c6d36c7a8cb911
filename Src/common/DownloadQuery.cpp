/*
 * Parses a call's arguments once into a map, which the getters then read by lower-cased key with
 * different degrees of decoding.
 */
#include "common/DownloadQuery.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "jxlib/CodePage.h"
#include "jxlib/StringUtil.h"
#include "jxlib/UrlEncode.h"

CDownloadQuery::CDownloadQuery(const std::string& call) {
  const size_t mark = call.find('?');
  const std::string query = mark == std::string::npos ? call : call.substr(mark + 1);
  for (const std::string& piece : SplitString(query, "&")) {
    const std::vector<std::string> parts = SplitString(piece, "=");
    // Pieces that do not split into exactly one key and one value are dropped; a repeated key
    // keeps its last value.
    if (parts.size() != 2) continue;
    values_[Str2Lower(parts[0])] = parts[1];
  }
}

std::string CDownloadQuery::Get(const std::string& key) const {
  auto it = values_.find(Str2Lower(key));
  return it == values_.end() ? std::string() : it->second;
}

int CDownloadQuery::GetInt(const std::string& key) const {
  // strtol yields 0 without leading digits and saturates at the range of long; the checks below
  // narrow that to int.
  const long value = std::strtol(Get(key).c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::string CDownloadQuery::GetText(const std::string& key) const {
  // Decoding comes first because the escapes stand for UTF-8 bytes.
  return Utf8ToAnsi(UrlEncode::Decode(Get(key)));
}
