/*
 * Feeds hand-built requests to the router and checks the decision it returns, with no connection
 * open. The router combines the guard's verdicts on Host, Origin and secret with the path and
 * method, and answers with a file to serve, a query to run, a socket upgrade or a plain status
 * reply. The fixture supplies the folders and the guard, while the tables vary one property of a
 * request at a time, so that a failing row points at the rule it covers.
 */
#include "RequestRouter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <vector>

namespace frontend {
namespace {

namespace http = boost::beast::http;
using Action = RouteDecision::Action;

// The server's decisions without sockets: what each kind of request gets.
class RequestRouterTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_ / "app");
    std::filesystem::create_directories(root_ / "pages");
    std::ofstream(root_ / "app" / "index.html") << "main";
    std::ofstream(root_ / "pages" / "p.html") << "page";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // `secret`: on a socket, its offered protocols; otherwise the Authorization.
  HttpRequest Request(http::verb verb, const std::string& target, const std::string& host,
                      const std::string& secret = "", const std::string& origin = "") {
    // Beast writes the version as major times ten plus minor, so 11 is HTTP/1.1.
    HttpRequest request{verb, target, 11};
    request.set(http::field::host, host);
    // What a browser sends by itself to any port of 127.0.0.1.
    request.set(http::field::cookie, "jxsession=0123456789abcdef");
    // The origin picks the form of the request: without one it is an ordinary request with a
    // bearer header, with one it is a WebSocket handshake that carries the secret as its second
    // offered protocol.
    if (origin.empty()) {
      if (!secret.empty()) request.set(http::field::authorization, "Bearer " + secret);
      return request;
    }
    request.set(http::field::origin, origin);
    request.set(http::field::connection, "Upgrade");
    request.set(http::field::upgrade, "websocket");
    if (!secret.empty()) request.set(http::field::sec_websocket_protocol, "jxhost, " + secret);
    return request;
  }

  // Declared first because router_ is built from paths below it, and members are initialised in
  // declaration order. The folders themselves appear later, in SetUp.
  const std::filesystem::path root_ =
      std::filesystem::temp_directory_path() / ("request_router_" + std::to_string(::getpid()));
  RequestGuard guard_{"0123456789abcdef", 8123};
  // Holds a pointer to guard_, which therefore has to be declared earlier so that it is built
  // before the router and destroyed after it.
  RequestRouter router_{&guard_,
                        ServerFolders{root_ / "app", root_ / "pages", root_ / "app", root_ / "app"},
                        "token"};
};

TEST_F(RequestRouterTest, EachRequestGetsTheServersDecision) {
  const std::string main = "127.0.0.1:8123";
  const std::string page = "localhost:8123";
  // The same text is in the cookie that Request adds to all its requests, so the rows that expect
  // unauthorized also show that the cookie does not stand in for the header.
  const std::string secret = "0123456789abcdef";
  const std::string own = "http://127.0.0.1:8123";
  struct Case {
    HttpRequest request;
    Action action;
    http::status status;
  };
  // Only a reply's status is looked at.
  const auto ok = http::status::ok;
  // The first row has the right secret but a foreign Host and gets 421, so the secret does not
  // make up for the Host. The encoded path leads out of the app folder and back to an existing
  // file, yet is not found. A handshake from another origin is forbidden even with the secret, and
  // so is one from the right origin to a path other than /ws. Pages rely on the token in their
  // path: a wrong token is unauthorized despite the bearer secret, and the right one on the main
  // host is not found.
  const std::vector<Case> cases = {
      {Request(http::verb::get, "/", "evil:8123", secret), Action::kReply,
       http::status::misdirected_request},
      {Request(http::verb::get, "/", main), Action::kServeFile, ok},
      {Request(http::verb::head, "/app/index.html", main), Action::kServeFile, ok},
      {Request(http::verb::post, "/app/index.html", main), Action::kReply,
       http::status::method_not_allowed},
      {Request(http::verb::get, "/app/%2e%2e/app/index.html", main), Action::kReply,
       http::status::not_found},
      {Request(http::verb::get, "/api/rect?name=x", main, secret), Action::kQuery, ok},
      {Request(http::verb::get, "/api/rect?name=x", main), Action::kReply,
       http::status::unauthorized},
      {Request(http::verb::get, "/api/rect?name=x", main, "0123456789abcdeX"), Action::kReply,
       http::status::unauthorized},
      {Request(http::verb::get, "/ws", main, secret, own), Action::kUpgrade, ok},
      {Request(http::verb::get, "/ws", main, "", own), Action::kReply, http::status::unauthorized},
      {Request(http::verb::get, "/ws", main, "0123456789abcdeX", own), Action::kReply,
       http::status::unauthorized},
      {Request(http::verb::get, "/ws", main, secret, "http://localhost:8123"), Action::kReply,
       http::status::forbidden},
      {Request(http::verb::get, "/ws", main, secret, "http://127.0.0.1:8124"), Action::kReply,
       http::status::forbidden},
      {Request(http::verb::get, "/app/x", main, secret, own), Action::kReply,
       http::status::forbidden},
      {Request(http::verb::get, "/p/token/p.html", page), Action::kServeFile, ok},
      {Request(http::verb::get, "/p/other/p.html", page, secret), Action::kReply,
       http::status::unauthorized},
      {Request(http::verb::get, "/p/token/p.html", main, secret), Action::kReply,
       http::status::not_found},
  };
  for (const Case& c : cases) {
    const RouteDecision decision = router_.Decide(c.request);
    const std::string target(c.request.target());
    EXPECT_EQ(decision.action, c.action) << target;
    if (c.action == Action::kReply) {
      EXPECT_EQ(decision.status, c.status) << target;
    }
  }
}

// The checks read one Host and one Origin: a request that repeats either is
// refused whatever the order of the copies, as each copy alone passes.
TEST_F(RequestRouterTest, RepeatedHostOrOriginIsRefused) {
  const std::string main = "127.0.0.1:8123";
  const std::string page = "localhost:8123";
  const std::string own = "http://127.0.0.1:8123";
  struct Case {
    std::string target;
    std::vector<std::string> hosts;
    std::vector<std::string> origins;
    Action action;
    http::status status;
  };
  const auto ok = http::status::ok;
  const auto bad = http::status::bad_request;
  // The rows with a single Host and at most one Origin are controls: they pass, so in the others
  // the repeat alone causes the refusal. Two identical copies are refused as well.
  const std::vector<Case> cases = {
      {"/", {main}, {}, Action::kServeFile, ok},
      {"/", {main, main}, {}, Action::kReply, bad},
      {"/", {main, "evil.example:8123"}, {}, Action::kReply, bad},
      {"/", {"evil.example:8123", main}, {}, Action::kReply, bad},
      {"/p/token/p.html", {page, main}, {}, Action::kReply, bad},
      {"/p/token/p.html", {page, page}, {}, Action::kReply, bad},
      {"/ws", {main}, {own}, Action::kUpgrade, ok},
      {"/ws", {main}, {own, own}, Action::kReply, bad},
      {"/ws", {main}, {own, "http://evil.example"}, Action::kReply, bad},
      {"/ws", {main}, {"http://evil.example", own}, Action::kReply, bad},
      {"/ws", {main, main}, {own}, Action::kReply, bad},
  };
  for (const Case& c : cases) {
    HttpRequest request{http::verb::get, c.target, 11};
    // Needs insert, which appends another field of the same name; set would replace the earlier
    // copy and leave nothing repeated.
    for (const std::string& host : c.hosts) request.insert(http::field::host, host);
    for (const std::string& origin : c.origins) request.insert(http::field::origin, origin);
    // Completes the handshake with the right secret, so that nothing but a repeated field can turn
    // these rows down.
    if (!c.origins.empty()) {
      request.set(http::field::connection, "Upgrade");
      request.set(http::field::upgrade, "websocket");
      request.set(http::field::sec_websocket_protocol, "jxhost, 0123456789abcdef");
    }
    const RouteDecision decision = router_.Decide(request);
    // Several rows share a target, so the counts tell them apart, as in "/ws with 1 Host and 2
    // Origin".
    const std::string what = c.target + " with " + std::to_string(c.hosts.size()) + " Host and " +
                             std::to_string(c.origins.size()) + " Origin";
    EXPECT_EQ(decision.action, c.action) << what;
    if (c.action == Action::kReply) {
      EXPECT_EQ(decision.status, c.status) << what;
    }
  }
}

TEST_F(RequestRouterTest, DecisionsCarryWhatTheServerNeeds) {
  EXPECT_EQ(router_.Decide(Request(http::verb::get, "/", "127.0.0.1:8123")).file,
            std::filesystem::canonical(root_ / "app" / "index.html"));
  const RouteDecision query = router_.Decide(
      Request(http::verb::get, "/api/rect?name=x&y=1", "127.0.0.1:8123", "0123456789abcdef"));
  // The name is what stands between "/api/" and the question mark; the query is the rest, without
  // the mark.
  EXPECT_EQ(query.query_name, "rect");
  EXPECT_EQ(query.query, "name=x&y=1");
}

}  // namespace
}  // namespace frontend
