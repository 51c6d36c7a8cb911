/*
 * Compares header values with the secret and with names built from the port, and turns request
 * paths into files. The two checks that look for the secret cut the header into pieces and hand
 * them to IsSecret. ResolveFile decodes once, refuses suspicious names, and then judges the real
 * path on disk rather than the text. The host and origin checks need the bound port, so SetPort
 * has to come before the first request.
 */
#include "RequestGuard.h"

#include <system_error>
#include <vector>

namespace frontend {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Strict percent-decoding: a broken escape refuses the whole path.
std::optional<std::string> PercentDecode(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    // Both digits must be there: "%4" has size 2, so 0 + 2 >= 2 refuses it, while "%41" passes and
    // gives 4 * 16 + 1 = 65, the letter A.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

// Keeps empty parts: "a,,b" gives three, and an empty text gives one. The parts are views, so
// `text` must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool IsInside(const std::filesystem::path& root, const std::filesystem::path& path) {
  // Compares whole components, not characters: "/srv/app2/x" is not inside "/srv/app", though the
  // text begins alike.
  auto root_it = root.begin();
  auto path_it = path.begin();
  for (; root_it != root.end(); ++root_it, ++path_it) {
    if (root_it->empty()) continue;
    if (path_it == path.end() || *root_it != *path_it) return false;
  }
  return true;
}

}  // namespace

RequestGuard::RequestGuard(std::string secret, int port)
    : secret_(std::move(secret)), port_(port) {}

bool RequestGuard::IsMainHost(std::string_view host) const {
  return host == "127.0.0.1:" + std::to_string(port_);
}

bool RequestGuard::IsPageHost(std::string_view host) const {
  return host == "localhost:" + std::to_string(port_);
}

bool RequestGuard::IsOwnOrigin(std::string_view origin) const { return origin == MainOrigin(); }

bool RequestGuard::IsSecret(std::string_view candidate) const {
  // An empty secret matches nothing, not even an empty candidate.
  if (secret_.empty() || candidate.size() != secret_.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < secret_.size(); ++i) {
    // Any differing bit stays set to the end, and the loop does not stop early, so the time taken
    // does not show where the first mismatch is.
    difference |= static_cast<unsigned char>(candidate[i] ^ secret_[i]);
  }
  return difference == 0;
}

bool RequestGuard::ProtocolsCarrySecret(std::string_view protocols_header) const {
  bool named = false;
  bool secret = false;
  for (std::string_view protocol : Split(protocols_header, ',')) {
    // Browsers join the offers with a comma and a blank, as in "jxhost, <secret>". The two may
    // come in either order.
    protocol = Trim(protocol);
    named = named || protocol == kSocketProtocol;
    secret = secret || IsSecret(protocol);
  }
  return named && secret;
}

bool RequestGuard::AuthorizationCarriesSecret(std::string_view authorization_header) const {
  constexpr std::string_view kScheme = "Bearer ";
  if (authorization_header.substr(0, kScheme.size()) != kScheme) return false;
  return IsSecret(Trim(authorization_header.substr(kScheme.size())));
}

std::string RequestGuard::MainOrigin() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string RequestGuard::PageOrigin() const { return "http://localhost:" + std::to_string(port_); }

std::optional<std::filesystem::path> RequestGuard::ResolveFile(const std::filesystem::path& root,
                                                               std::string_view relative) {
  std::optional<std::string> decoded = PercentDecode(relative);
  if (!decoded || decoded->empty()) return std::nullopt;
  // A decoded escape, a backslash or a NUL has no business in a file name
  // here; refusing them stops double encoding and Windows-style separators.
  if (decoded->find_first_of(std::string_view("%\\\0", 3)) != std::string::npos) {
    return std::nullopt;
  }
  std::filesystem::path path = root;
  for (std::string_view segment : Split(*decoded, '/')) {
    if (segment.empty()) continue;
    if (segment == "." || segment == "..") return std::nullopt;
    // Segments hold no slash, so each one is appended below the root. Appending a text with a
    // leading slash would replace the root instead.
    path /= std::string(segment);
  }
  std::error_code error;
  // Fails when the folder does not exist, and the same call on the file refuses a missing one.
  const std::filesystem::path real_root = std::filesystem::canonical(root, error);
  if (error) return std::nullopt;
  // Symbolic links are followed before the containment check.
  const std::filesystem::path real_path = std::filesystem::canonical(path, error);
  if (error || !IsInside(real_root, real_path)) return std::nullopt;
  if (!std::filesystem::is_regular_file(real_path, error)) return std::nullopt;
  // The resolved path is returned, so the caller opens the file that was checked and not the link
  // that led to it.
  return real_path;
}

}  // namespace frontend
