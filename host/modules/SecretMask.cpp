/*
 * Scans a text once for '=' and ':', looks back from each for a name and ahead for its value, and
 * copies the text with the values of secret names replaced. ValueEnd decides how far a value
 * reaches, and the scan resumes behind it. A text without such names comes back unchanged.
 */
#include "SecretMask.h"

#include <cctype>

namespace modules {

namespace {

constexpr const char* kMask = "***";

bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

// Names whose values are passwords, tokens or session ids.
bool IsSecretName(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // These parts match anywhere in the name; the short ones below must match whole, or "sid" would
  // also hit "side".
  for (const char* part : {"pwd", "pass", "token", "secret"}) {
    if (name.find(part) != std::string::npos) return true;
  }
  return name == "sid" || name == "session" || name == "sessionid" || name == "ticket";
}

// The end of a value that starts at `begin`: a quoted one ends at its
// closing quote, a bare one at the next separator.
size_t ValueEnd(const std::string& text, size_t begin) {
  if (begin < text.size() && text[begin] == '"') {
    for (size_t i = begin + 1; i < text.size(); ++i) {
      // Skips the escaped character, so that \" does not end the value.
      if (text[i] == '\\') {
        ++i;
      } else if (text[i] == '"') {
        return i + 1;
      }
    }
    // Without a closing quote, the rest of the text counts as the value.
    return text.size();
  }
  const size_t end = text.find_first_of("&;,# \t\r\n\"'<>(){}[]", begin);
  return end == std::string::npos ? text.size() : end;
}

}  // namespace

std::string MaskSecrets(const std::string& text) {
  std::string masked;
  size_t copied = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '=' && text[i] != ':') continue;
    size_t name_end = i;
    if (text[i] == ':') {
      while (name_end > 0 && text[name_end - 1] == ' ') --name_end;
      if (name_end == 0 || text[name_end - 1] != '"') continue;
      --name_end;
    }
    size_t name_begin = name_end;
    while (name_begin > 0 && IsNameChar(text[name_begin - 1])) --name_begin;
    if (!IsSecretName(text.substr(name_begin, name_end - name_begin))) continue;
    size_t value_begin = i + 1;
    while (text[i] == ':' && value_begin < text.size() && text[value_begin] == ' ') ++value_begin;
    const size_t value_end = ValueEnd(text, value_begin);
    if (value_end == value_begin) continue;
    masked.append(text, copied, value_begin - copied);
    masked += text[value_begin] == '"' ? std::string("\"") + kMask + "\"" : kMask;
    // For "sid=ab&x=1" the value spans 4 to 6: copying resumes at 6, and the loop's ++i moves i
    // from 5 to 6.
    copied = value_end;
    i = value_end - 1;
  }
  masked.append(text, copied, std::string::npos);
  return masked;
}

}  // namespace modules
