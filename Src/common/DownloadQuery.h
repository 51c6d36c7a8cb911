// The arguments of a download page call: the text after the first "?",
// split into key=value pairs. Keys are compared without case; values stay
// URL-encoded until the caller decodes them.
#pragma once

#include <map>
#include <string>

class CDownloadQuery {
 public:
  explicit CDownloadQuery(const std::string& call);

  // "" for a missing key.
  std::string Get(const std::string& key) const;
  // The leading decimal number of the value; 0 when missing or not numeric.
  int GetInt(const std::string& key) const;
  // The value URL-decoded and converted from UTF-8 to the system code page.
  std::string GetText(const std::string& key) const;

  const std::map<std::string, std::string>& values() const { return values_; }

 private:
  std::map<std::string, std::string> values_;
};
