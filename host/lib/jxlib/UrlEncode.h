// Percent-encoding of texts for page addresses and queries.
#pragma once

#include <string>

class UrlEncode {
 public:
  // Encodes every byte except A-Z a-z 0-9 - _ . ~ ! * ' ( ), like
  // encodeURIComponent, with uppercase hex digits.
  static std::string Encode(const std::string& text);

  // As Encode, but a space becomes '+' (form query values).
  static std::string EncodeQuery(const std::string& text);

  // Decodes %XX (either case) and '+' as a space; a broken escape is kept as
  // it stands.
  static std::string Decode(const std::string& text);
};
