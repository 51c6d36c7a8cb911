#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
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
  void OnClientMessage(int, const std::string&) override { ++messages; }
  void OnClientClosed(int) override {}
  std::optional<std::string> OnQuery(const std::string&, const std::string&) override {
    return std::nullopt;
  }

  int messages = 0;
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

  // An empty host names the main site.
  http::response<http::string_body> Get(const std::string& target, const std::string& host = "",
                                        const std::string& cookie = "",
                                        const std::string& origin = "",
                                        Upgrade upgrade = Upgrade::kNo) {
    boost::asio::io_context io;
    tcp::socket socket(io);
    socket.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"),
                                 static_cast<unsigned short>(server_->port())));
    http::request<http::string_body> request{http::verb::get, target, 11};
    request.set(http::field::host,
                host.empty() ? "127.0.0.1:" + std::to_string(server_->port()) : host);
    if (!cookie.empty()) request.set(http::field::cookie, cookie);
    if (!origin.empty()) request.set(http::field::origin, origin);
    if (upgrade == Upgrade::kWebSocket) {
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

  std::string Cookie() const { return "jxsession=" + server_->guard().secret(); }
  std::string Port() const { return std::to_string(server_->port()); }

  os::UiLoop loop_{std::make_unique<os::ManualClock>()};
  NoDelegate delegate_;
  std::filesystem::path root_;
  std::unique_ptr<LoopbackServer> server_;
};

TEST_F(LoopbackServerTest, SecretInTheAddressBecomesAnHttpOnlyCookie) {
  auto first = Get("/?s=" + server_->guard().secret());
  EXPECT_EQ(first.result(), http::status::found);
  EXPECT_NE(std::string(first[http::field::set_cookie]).find("HttpOnly"), std::string::npos);
  auto main_view = Get("/", "", Cookie());
  EXPECT_EQ(main_view.result(), http::status::ok);
  EXPECT_EQ(main_view.body(), "main view");
}

TEST_F(LoopbackServerTest, NothingIsServedWithoutTheSecret) {
  EXPECT_EQ(Get("/").result(), http::status::unauthorized);
  EXPECT_EQ(Get("/app/index.html").result(), http::status::unauthorized);
  EXPECT_EQ(Get("/?s=wrong").result(), http::status::unauthorized);
  EXPECT_EQ(Get("/", "", "jxsession=wrong").result(), http::status::unauthorized);
  EXPECT_EQ(Get("/p/wrong/p.html", "localhost:" + Port()).result(), http::status::unauthorized);
}

TEST_F(LoopbackServerTest, WrongHostIsRefusedEvenWithTheSecret) {
  for (const std::string& host :
       std::vector<std::string>{"evil.example:" + Port(), "127.0.0.1:1", "127.0.0.1"}) {
    EXPECT_EQ(Get("/", host, Cookie()).result(), http::status::misdirected_request) << host;
  }
}

TEST_F(LoopbackServerTest, PagesComeOnlyFromThePageSite) {
  const std::string page_url = server_->PageUrl("p.html");
  const std::string path = page_url.substr(page_url.find("/p/"));
  auto page = Get(path, "localhost:" + Port());
  EXPECT_EQ(page.result(), http::status::ok);
  EXPECT_EQ(page.body(), "a page");
  EXPECT_EQ(Get(path, "", Cookie()).result(), http::status::not_found)
      << "the main site does not serve the page folder";
}

TEST_F(LoopbackServerTest, TraversalIsRefused) {
  for (const char* target : {"/app/../outside.txt", "/app/%2e%2e/outside.txt",
                             "/app/..%2foutside.txt", "/app/%252e%252e/outside.txt"}) {
    EXPECT_EQ(Get(target, "", Cookie()).result(), http::status::not_found) << target;
  }
}

TEST_F(LoopbackServerTest, SocketNeedsTheOwnOrigin) {
  EXPECT_EQ(Get("/ws", "", Cookie(), "http://evil.example", Upgrade::kWebSocket).result(),
            http::status::forbidden);
  EXPECT_EQ(Get("/ws", "", Cookie(), "http://localhost:" + Port(), Upgrade::kWebSocket).result(),
            http::status::forbidden);
  EXPECT_EQ(Get("/ws", "", "", "http://127.0.0.1:" + Port(), Upgrade::kWebSocket).result(),
            http::status::unauthorized);
  EXPECT_EQ(Get("/ws", "", Cookie(), "http://127.0.0.1:" + Port(), Upgrade::kWebSocket).result(),
            http::status::switching_protocols);
}

TEST_F(LoopbackServerTest, AGoodbyeIsTheLastMessageAndANormalClose) {
  namespace websocket = beast::websocket;
  boost::asio::io_context io;
  websocket::stream<tcp::socket> tab(io);
  tab.next_layer().connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"),
                                         static_cast<unsigned short>(server_->port())));
  tab.set_option(websocket::stream_base::decorator([this](websocket::request_type& request) {
    request.set(http::field::cookie, Cookie());
    request.set(http::field::origin, "http://127.0.0.1:" + Port());
  }));
  tab.handshake("127.0.0.1:" + Port(), "/ws");
  tab.write(boost::asio::buffer(std::string("{\"t\":\"hi\"}")));
  // Heard means registered: the server reads only from a tab it knows.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (delegate_.messages == 0 && std::chrono::steady_clock::now() < deadline) {
    loop_.RunUntilIdle();
    std::this_thread::yield();
  }
  ASSERT_EQ(delegate_.messages, 1);

  std::string last;
  websocket::close_code code = websocket::close_code::none;
  std::thread reader([&] {
    beast::flat_buffer buffer;
    beast::error_code error;
    tab.read(buffer, error);
    last = beast::buffers_to_string(buffer.data());
    buffer.consume(buffer.size());
    tab.read(buffer, error);
    if (error == websocket::error::closed) code = static_cast<websocket::close_code>(tab.reason().code);
  });
  server_->SayGoodbye("{\"t\":\"bye\"}");
  reader.join();
  EXPECT_EQ(last, "{\"t\":\"bye\"}");
  EXPECT_EQ(code, websocket::close_code::normal) << "a tab reconnects after any other close";
}

}  // namespace
}  // namespace frontend
