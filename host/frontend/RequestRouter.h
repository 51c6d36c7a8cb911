// What the loopback server does with one parsed HTTP request: refuse it,
// serve a file of a resource folder, open the
// WebSocket, or ask the delegate a query. The checks of the RequestGuard in
// the order the server applies them, apart from the sockets, so that the
// fuzzer decides requests exactly as the server does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <boost/beast/http.hpp>

#include "RequestGuard.h"

namespace frontend {

struct ServerFolders {
  // The main view's files and the web font.
  std::filesystem::path app;
  // The host's pages and jxbridge.js, served from the page site.
  std::filesystem::path pages;
  // Skin images by name.
  std::filesystem::path images;
  // Sounds and other resources ("res/...").
  std::filesystem::path resources;
};

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;

struct RouteDecision {
  enum class Action { kReply, kServeFile, kUpgrade, kQuery };
  Action action = Action::kReply;
  // kReply: the status and its plain text.
  boost::beast::http::status status = boost::beast::http::status::not_found;
  std::string text;
  // kServeFile: the real path of the file.
  std::filesystem::path file;
  // kQuery: "/api/<name>?<query>".
  std::string query_name;
  std::string query;
};

class RequestRouter {
 public:
  // Larger request bodies fail the parse.
  static constexpr std::uint64_t kMaxRequestBody = 64 * 1024;

  // `guard` is the server's, whose port is set once it is bound.
  RequestRouter(const RequestGuard* guard, ServerFolders folders, std::string page_token);

  const std::string& page_token() const { return page_token_; }
  // The parser the server reads each request with.
  static void LimitParser(
      boost::beast::http::request_parser<boost::beast::http::string_body>& parser);

  RouteDecision Decide(const HttpRequest& request) const;

 private:
  static RouteDecision ServeFile(const HttpRequest& request, const std::filesystem::path& root,
                                 std::string_view relative);

  const RequestGuard* guard_;
  ServerFolders folders_;
  std::string page_token_;
};

}  // namespace frontend
