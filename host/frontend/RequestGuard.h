// The checks that every request of the browser front end passes before it is
// served: the per-run secret, the Host header (no DNS rebinding), the Origin
// of WebSocket upgrades, and the mapping of a request path to a file inside
// one resource folder. The secret is only ever taken from what a script sets
// on purpose (the socket's protocols, an Authorization header), never from
// what a browser sends by itself: a cookie reaches every port of 127.0.0.1.
// Pure functions of their inputs, so that they are tested without sockets.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace frontend {

class RequestGuard {
 public:
  RequestGuard(std::string secret, int port);

  const std::string& secret() const { return secret_; }
  int port() const { return port_; }
  // The port is known only once the server is bound.
  void SetPort(int port) { port_ = port; }

  // The Host header names the main site ("127.0.0.1:<port>") or the page
  // site ("localhost:<port>"), nothing else.
  bool IsMainHost(std::string_view host) const;
  bool IsPageHost(std::string_view host) const;
  // A WebSocket may only be opened by the main view itself.
  bool IsOwnOrigin(std::string_view origin) const;
  // The "Sec-WebSocket-Protocol" list offers kSocketProtocol and the secret.
  bool ProtocolsCarrySecret(std::string_view protocols_header) const;
  // "Authorization: Bearer <secret>".
  bool AuthorizationCarriesSecret(std::string_view authorization_header) const;
  // Compared in constant time.
  bool IsSecret(std::string_view candidate) const;

  std::string MainOrigin() const;
  std::string PageOrigin() const;

  // The file that `relative` (a request path below a route, still
  // percent-encoded, without query) names inside `root`, or nothing when it
  // would leave the folder, however encoded, or names no regular file.
  static std::optional<std::filesystem::path> ResolveFile(const std::filesystem::path& root,
                                                          std::string_view relative);

  // The protocol the server answers a socket with.
  static constexpr const char* kSocketProtocol = "jxhost";
  // The main address's fragment ("#s=<secret>"), never sent over HTTP.
  static constexpr const char* kSecretParameter = "s";

 private:
  std::string secret_;
  int port_;
};

}  // namespace frontend
