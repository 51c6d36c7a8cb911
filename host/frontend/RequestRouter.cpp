/*
 * Turns a parsed request into a decision and leaves acting on it to the caller; apart from looking
 * files up on disk it has no effects. Decide tests the Host first, since it selects the site. The
 * page site then offers files below its token and nothing else, while the main site goes through
 * the socket upgrade, the open file routes and the queries that need the secret. Refusals are
 * ordinary decisions with a status and a text.
 */
#include "RequestRouter.h"

#include <optional>

#include <boost/beast/websocket/rfc6455.hpp>

namespace frontend {

namespace http = boost::beast::http;

namespace {

// Without a "?" find returns npos, and substr then takes the whole target.
std::string_view PathOf(std::string_view target) { return target.substr(0, target.find('?')); }

std::string QueryOf(std::string_view target) {
  const size_t question = target.find('?');
  return question == std::string_view::npos ? std::string()
                                            : std::string(target.substr(question + 1));
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr shortens to what is there, so a text shorter than the prefix compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

RouteDecision Refuse(http::status status, std::string text) {
  RouteDecision decision;
  decision.status = status;
  decision.text = std::move(text);
  return decision;
}

}  // namespace

// The guard is not owned and must outlive the router. It is read at each request, so a port set
// later counts.
RequestRouter::RequestRouter(const RequestGuard* guard, ServerFolders folders,
                             std::string page_token)
    : guard_(guard), folders_(std::move(folders)), page_token_(std::move(page_token)) {}

void RequestRouter::LimitParser(http::request_parser<http::string_body>& parser) {
  // Has to be set before the read starts. A larger body then fails the read, and such a request
  // does not reach Decide.
  parser.body_limit(kMaxRequestBody);
}

RouteDecision RequestRouter::Decide(const HttpRequest& request) const {
  // Only the first of several is read below, so a second one could carry a
  // name that no check saw.
  if (request.count(http::field::host) > 1) {
    return Refuse(http::status::bad_request, "more than one Host");
  }
  const std::string host(request[http::field::host]);
  // `path` and its pieces are views into this copy, so it must live as long as they are used. What
  // goes into a decision is copied out.
  const std::string target(request.target());
  const std::string_view path = PathOf(target);
  const bool main_site = guard_->IsMainHost(host);
  const bool page_site = guard_->IsPageHost(host);
  // A missing Host reads as an empty string, matches neither site and is refused here too.
  if (!main_site && !page_site) return Refuse(http::status::misdirected_request, "wrong host");

  if (page_site) {
    // This branch returns in every case, so a request to the page host cannot reach the socket or
    // the queries below. The closing slash makes the token match as a whole.
    const std::string prefix = "/p/" + page_token_ + "/";
    if (!StartsWith(path, prefix)) return Refuse(http::status::unauthorized, "no secret");
    return ServeFile(request, folders_.pages, path.substr(prefix.size()));
  }

  if (boost::beast::websocket::is_upgrade(request)) {
    if (request.count(http::field::origin) > 1) {
      return Refuse(http::status::bad_request, "more than one Origin");
    }
    // A missing Origin reads as empty and is refused like a foreign one.
    if (path != "/ws" || !guard_->IsOwnOrigin(std::string(request[http::field::origin]))) {
      return Refuse(http::status::forbidden, "foreign origin");
    }
    if (!guard_->ProtocolsCarrySecret(std::string(request[http::field::sec_websocket_protocol]))) {
      return Refuse(http::status::unauthorized, "no secret");
    }
    RouteDecision decision;
    decision.action = RouteDecision::Action::kUpgrade;
    return decision;
  }
  // The main view's files, images and sounds hold nothing private: they are
  // served to anyone who names the right Host.
  if (path == "/") return ServeFile(request, folders_.app, "index.html");
  // Each of these prefixes is five characters long: "/app/js/a.js" leaves "js/a.js" to be looked
  // up in the folder.
  if (StartsWith(path, "/app/")) return ServeFile(request, folders_.app, path.substr(5));
  if (StartsWith(path, "/img/")) return ServeFile(request, folders_.images, path.substr(5));
  if (StartsWith(path, "/res/")) return ServeFile(request, folders_.resources, path.substr(5));
  if (StartsWith(path, "/api/")) {
    if (!guard_->AuthorizationCarriesSecret(std::string(request[http::field::authorization]))) {
      return Refuse(http::status::unauthorized, "no secret");
    }
    RouteDecision decision;
    decision.action = RouteDecision::Action::kQuery;
    // Name and query are passed on still percent-encoded: "/api/a?b=1" gives the name "a" and the
    // query "b=1".
    decision.query_name = std::string(path.substr(5));
    decision.query = QueryOf(target);
    return decision;
  }
  return Refuse(http::status::not_found, "not found");
}

RouteDecision RequestRouter::ServeFile(const HttpRequest& request,
                                       const std::filesystem::path& root,
                                       std::string_view relative) {
  if (request.method() != http::verb::get && request.method() != http::verb::head) {
    return Refuse(http::status::method_not_allowed, "method not allowed");
  }
  std::optional<std::filesystem::path> file = RequestGuard::ResolveFile(root, relative);
  // A missing file, a folder and a path that leads outside the root all get the same answer, so it
  // does not tell which it was.
  if (!file) return Refuse(http::status::not_found, "not found");
  RouteDecision decision;
  decision.action = RouteDecision::Action::kServeFile;
  decision.file = std::move(*file);
  return decision;
}

}  // namespace frontend
