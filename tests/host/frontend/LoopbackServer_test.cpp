#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <unistd.h>

#include <fstream>
#include <vector>

#include "os/UiLoop.h"

namespace frontend {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

class NoDelegate : public ServerDelegate {
 public:
  void OnClientConnected(int) override {}
  void OnClientMessage(int, const std::string&) override {}
  void OnClientClosed(int) override {}
  std::optional<std::string> OnQuery(const std::string&, const std::string&) override {
    return std::nullopt;
  }
};

// The server on real sockets: what the browser gets for requests that pass
// or fail the checks.
class LoopbackServerTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ =
        std::filesystem::temp_directory_path() / ("loopback_server_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "app");
    std::filesystem::create_directories(root_ / "pages");
    std::ofstream(root_ / "app" / "index.html") << "main view";
    std::ofstream(root_ / "pages" / "p.html") << "a page";
    std::ofstream(root_ / "outside.txt") << "outside";
    ServerFolders folders{root_ / "app", root_ / "pages", root_ / "app", root_ / "app"};
    server_ = std::make_unique<LoopbackServer>(&loop_, &delegate_, folders);
    ASSERT_TRUE(server_->Start(0)) << server_->error();
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(root_);
  }

  enum class Upgrade { kNo, kWebSocket };

  // An empty host names the main site. `secret` goes where a script puts it:
  // the socket's protocols, or the Authorization of a query.
  http::response<http::string_body> Get(const std::string& target, const std::string& host = "",
                                        const std::string& secret = "",
                                        const std::string& origin = "",
                                        Upgrade upgrade = Upgrade::kNo) {
    boost::asio::io_context io;
    tcp::socket socket(io);
    socket.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"),
                                 static_cast<unsigned short>(server_->port())));
    http::request<http::string_body> request{http::verb::get, target, 11};
    request.set(http::field::host,
                host.empty() ? "127.0.0.1:" + std::to_string(server_->port()) : host);
    // What a browser sends by itself to every port of 127.0.0.1: never enough.
    request.set(http::field::cookie, "jxsession=" + server_->guard().secret());
    if (!origin.empty()) request.set(http::field::origin, origin);
    if (upgrade == Upgrade::kNo && !secret.empty()) {
      request.set(http::field::authorization, "Bearer " + secret);
    }
    if (upgrade == Upgrade::kWebSocket) {
      if (!secret.empty()) request.set(http::field::sec_websocket_protocol, "jxhost, " + secret);
      request.set(http::field::connection, "Upgrade");
      request.set(http::field::upgrade, "websocket");
      request.set(http::field::sec_websocket_version, "13");
      request.set(http::field::sec_websocket_key, "dGhlIHNhbXBsZSBub25jZQ==");
    }
    request.keep_alive(false);
    http::write(socket, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(socket, buffer, response);
    return response;
  }

  std::string Secret() const { return server_->guard().secret(); }
  std::string Port() const { return std::to_string(server_->port()); }

  os::UiLoop loop_{std::make_unique<os::ManualClock>()};
  NoDelegate delegate_;
  std::filesystem::path root_;
  std::unique_ptr<LoopbackServer> server_;
};

TEST_F(LoopbackServerTest, TheSecretTravelsOnlyInTheFragmentAndNoCookieIsSet) {
  const std::string address = server_->MainUrl();
  EXPECT_EQ(address, "http://127.0.0.1:" + Port() + "/#s=" + Secret());
  for (const std::string& target :
       {std::string("/"), "/?s=" + Secret(), std::string("/app/index.html")}) {
    auto response = Get(target);
    EXPECT_EQ(response.result(), http::status::ok) << target;
    EXPECT_EQ(response.count(http::field::set_cookie), 0u) << target;
  }
  EXPECT_EQ(Get("/").body(), "main view") << "the page's own files hold nothing private";
}

TEST_F(LoopbackServerTest, NothingThatGrantsControlIsServedWithoutTheSecret) {
  EXPECT_EQ(Get("/api/rect").result(), http::status::unauthorized);
  EXPECT_EQ(Get("/api/rect", "", "wrong").result(), http::status::unauthorized);
  EXPECT_EQ(Get("/p/wrong/p.html", "localhost:" + Port()).result(), http::status::unauthorized);
}

TEST_F(LoopbackServerTest, WrongHostIsRefusedEvenWithTheSecret) {
  for (const std::string& host :
       std::vector<std::string>{"evil.example:" + Port(), "127.0.0.1:1", "127.0.0.1"}) {
    EXPECT_EQ(Get("/", host, Secret()).result(), http::status::misdirected_request) << host;
  }
}

TEST_F(LoopbackServerTest, PagesComeOnlyFromThePageSite) {
  const std::string page_url = server_->PageUrl("p.html");
  const std::string path = page_url.substr(page_url.find("/p/"));
  auto page = Get(path, "localhost:" + Port());
  EXPECT_EQ(page.result(), http::status::ok);
  EXPECT_EQ(page.body(), "a page");
  EXPECT_EQ(Get(path, "", Secret()).result(), http::status::not_found)
      << "the main site does not serve the page folder";
}

TEST_F(LoopbackServerTest, TraversalIsRefused) {
  for (const char* target : {"/app/../outside.txt", "/app/%2e%2e/outside.txt",
                             "/app/..%2foutside.txt", "/app/%252e%252e/outside.txt"}) {
    EXPECT_EQ(Get(target, "", Secret()).result(), http::status::not_found) << target;
  }
}

TEST_F(LoopbackServerTest, SocketNeedsTheOwnOrigin) {
  EXPECT_EQ(Get("/ws", "", Secret(), "http://evil.example", Upgrade::kWebSocket).result(),
            http::status::forbidden);
  EXPECT_EQ(Get("/ws", "", Secret(), "http://localhost:" + Port(), Upgrade::kWebSocket).result(),
            http::status::forbidden);
  EXPECT_EQ(Get("/ws", "", "", "http://127.0.0.1:" + Port(), Upgrade::kWebSocket).result(),
            http::status::unauthorized);
  EXPECT_EQ(Get("/ws", "", "wrong", "http://127.0.0.1:" + Port(), Upgrade::kWebSocket).result(),
            http::status::unauthorized);
  auto own = Get("/ws", "", Secret(), "http://127.0.0.1:" + Port(), Upgrade::kWebSocket);
  EXPECT_EQ(own.result(), http::status::switching_protocols);
  EXPECT_EQ(own[http::field::sec_websocket_protocol], "jxhost")
      << "a browser drops a socket that answers none of its protocols";
}

}  // namespace
}  // namespace frontend
