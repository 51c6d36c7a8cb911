/*
 * Runs the loopback server on real sockets and looks at it from the browser's side. Get and
 * SendRaw make one blocking request on a connection of their own, for the checks of host, origin,
 * secret and path. OpenTab and Read play long-lived WebSocket tabs for the limits on unread
 * messages, and PumpUntil runs the UI loop while a test waits for the delegate to be called. The
 * descriptor test works in a forked child, because it lowers a limit and redirects stderr for its
 * whole process.
 */
#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/write.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "os/UiLoop.h"

namespace frontend {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

// Answers no query and only counts messages, for tests that need a server but no front end behind
// it.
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

// Greets every tab as the front end does, and notes which tabs went.
class GreetingDelegate : public NoDelegate {
 public:
  void OnClientConnected(int client) override {
    connected.push_back(client);
    // Uses the server pointer unchecked, so it has to be set before the first tab connects; SetUp
    // does that before Start.
    server->Send(client, "hello");
  }
  void OnClientClosed(int client) override { closed.push_back(client); }

  LoopbackServer* server = nullptr;
  std::vector<int> connected;
  std::vector<int> closed;
};

using WebSocket = websocket::stream<tcp::socket>;

// The messages a tab read until `last` held for one, its socket closed or
// the time ran out.
struct Reading {
  std::vector<std::string> messages;
  // The sum of the message sizes, to compare with the server's bound on unsent bytes.
  std::size_t bytes = 0;
  beast::error_code error;
};

// The server on real sockets: what the browser gets for requests that pass
// or fail the checks.
class LoopbackServerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folders.
    root_ =
        std::filesystem::temp_directory_path() / ("loopback_server_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "app");
    std::filesystem::create_directories(root_ / "pages");
    std::ofstream(root_ / "app" / "index.html") << "main view";
    std::ofstream(root_ / "pages" / "p.html") << "a page";
    // Lies beside the served folders, so "/app/../outside.txt" would reach it if the path were
    // followed.
    std::ofstream(root_ / "outside.txt") << "outside";
    ServerFolders folders{root_ / "app", root_ / "pages", root_ / "app", root_ / "app"};
    server_ = std::make_unique<LoopbackServer>(&loop_, &delegate_, folders);
    delegate_.server = server_.get();
    // Port 0 lets the kernel pick a free port, so requests and expected addresses ask port() for
    // the real one.
    ASSERT_TRUE(server_->Start(0)) << server_->error();
  }
  void TearDown() override {
    // The server goes first, so it no longer runs when its folders are deleted.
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
      // A script cannot set headers on a browser WebSocket, but it can list protocols, so the
      // secret travels as the second one after "jxhost".
      if (!secret.empty()) request.set(http::field::sec_websocket_protocol, "jxhost, " + secret);
      request.set(http::field::connection, "Upgrade");
      request.set(http::field::upgrade, "websocket");
      request.set(http::field::sec_websocket_version, "13");
      // Any well-formed key will do, as the accept value computed from it is not checked here.
      request.set(http::field::sec_websocket_key, "dGhlIHNhbXBsZSBub25jZQ==");
    }
    // Must follow the Connection field set above: Beast adds "close" beside "Upgrade" here, while
    // a later set would replace both.
    request.keep_alive(false);
    http::write(socket, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    // Also returns for an accepted upgrade, since a 101 response ends with its header.
    http::read(socket, buffer, response);
    return response;
  }

  // Sends `text` as it is, for requests that no client library would make.
  http::response<http::string_body> SendRaw(const std::string& text) {
    boost::asio::io_context io;
    tcp::socket socket(io);
    socket.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"),
                                 static_cast<unsigned short>(server_->port())));
    boost::asio::write(socket, boost::asio::buffer(text));
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(socket, buffer, response);
    return response;
  }

  // A tab that opened the socket and whose greeting came to the delegate;
  // its receive buffer is small, so that what it does not read stays in
  // the server.
  std::unique_ptr<WebSocket> OpenTab(int* client) {
    auto tab = std::make_unique<WebSocket>(tab_io_);
    tcp::socket& socket = tab->next_layer();
    // Opened by hand because the receive buffer must be set before connecting: TCP agrees on its
    // window scaling during the handshake.
    socket.open(tcp::v4());
    socket.set_option(boost::asio::socket_base::receive_buffer_size(4096));
    socket.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"),
                                 static_cast<unsigned short>(server_->port())));
    // Adds the secret and the main site's origin to the upgrade request; the server refuses a
    // socket that lacks either one.
    tab->set_option(websocket::stream_base::decorator([this](websocket::request_type& request) {
      request.set(http::field::sec_websocket_protocol, "jxhost, " + Secret());
      request.set(http::field::origin, "http://127.0.0.1:" + Port());
    }));
    tab->handshake("127.0.0.1:" + Port(), "/ws");
    // The handshake does not run the loop, so the count is taken before the delegate can hear of
    // this tab. Once it grows, the last entry is this tab's id.
    const std::size_t before = delegate_.connected.size();
    EXPECT_TRUE(PumpUntil([&] { return delegate_.connected.size() > before; }));
    *client = delegate_.connected.empty() ? 0 : delegate_.connected.back();
    return tab;
  }

  bool PumpUntil(const std::function<bool()>& done) {
    // Real time, as the loop's manual clock does not advance by itself and could never end the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      loop_.RunUntilIdle();
      // Asked before the deadline is looked at, so a condition met in the last round still counts.
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
  }

  Reading Read(WebSocket& tab, const std::function<bool(const std::string&)>& last) {
    Reading reading;
    beast::flat_buffer buffer;
    // A std::function, so that the handler can start the next read through it. The chain ends when
    // `last` accepts a message or a read fails, and with no work left run_for returns early.
    std::function<void()> next = [&] {
      tab.async_read(buffer, [&](beast::error_code error, std::size_t) {
        if (error) {
          reading.error = error;
          return;
        }
        reading.messages.push_back(beast::buffers_to_string(buffer.data()));
        reading.bytes += buffer.size();
        // Without this the next message would be appended to the old one, and both the text and
        // the byte count would be wrong.
        buffer.consume(buffer.size());
        if (!last(reading.messages.back())) next();
      });
    };
    next();
    // An io_context that ran out of work stays stopped, so a second Read would return at once
    // without a restart.
    tab_io_.restart();
    tab_io_.run_for(std::chrono::seconds(20));
    return reading;
  }

  std::string Secret() const { return server_->guard().secret(); }
  std::string Port() const { return std::to_string(server_->port()); }

  os::UiLoop loop_{std::make_unique<os::ManualClock>()};
  GreetingDelegate delegate_;
  // Shared by the tabs of OpenTab. It makes progress only inside Read, so a tab that is not being
  // read leaves its data unread.
  boost::asio::io_context tab_io_;
  std::filesystem::path root_;
  std::unique_ptr<LoopbackServer> server_;
};

// A browser keeps the fragment to itself and leaves it out of the request, so the secret in the
// main address does not reach a request line. The second target puts the secret in the query and
// must not earn a cookie either.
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
  // Get sends the secret as a cookie every time, so these refusals also show that the cookie
  // counts for nothing.
  EXPECT_EQ(Get("/api/rect").result(), http::status::unauthorized);
  EXPECT_EQ(Get("/api/rect", "", "wrong").result(), http::status::unauthorized);
  // The page site carries its secret in the path, and a wrong one there is refused like a missing
  // Authorization.
  EXPECT_EQ(Get("/p/wrong/p.html", "localhost:" + Port()).result(), http::status::unauthorized);
}

TEST_F(LoopbackServerTest, WrongHostIsRefusedEvenWithTheSecret) {
  for (const std::string& host :
       std::vector<std::string>{"evil.example:" + Port(), "127.0.0.1:1", "127.0.0.1"}) {
    EXPECT_EQ(Get("/", host, Secret()).result(), http::status::misdirected_request) << host;
  }
}

TEST_F(LoopbackServerTest, RepeatedHostOrOriginIsRefused) {
  // Written out by hand, because setting a field on a Beast request replaces the earlier one. The
  // valid header comes first in both requests, so a check that looked at the first alone would let
  // them pass.
  const std::string main = "Host: 127.0.0.1:" + Port() + "\r\n";
  const std::string secret = "Sec-WebSocket-Protocol: jxhost, " + Secret() + "\r\n";
  const std::string upgrade =
      "Connection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
  const std::string own = "Origin: http://127.0.0.1:" + Port() + "\r\n";
  for (const std::string& request : {
           "GET / HTTP/1.1\r\n" + main + "Host: evil.example:" + Port() + "\r\n" +
               "Connection: close\r\n\r\n",
           "GET /ws HTTP/1.1\r\n" + main + secret + upgrade + own +
               "Origin: http://evil.example\r\n\r\n",
       }) {
    EXPECT_EQ(SendRaw(request).result(), http::status::bad_request) << request;
  }
}

TEST_F(LoopbackServerTest, PagesComeOnlyFromThePageSite) {
  const std::string page_url = server_->PageUrl("p.html");
  // Cuts scheme and host off, as Get connects to the port itself and needs the path alone, with
  // the page secret in it.
  const std::string path = page_url.substr(page_url.find("/p/"));
  auto page = Get(path, "localhost:" + Port());
  EXPECT_EQ(page.result(), http::status::ok);
  EXPECT_EQ(page.body(), "a page");
  EXPECT_EQ(Get(path, "", Secret()).result(), http::status::not_found)
      << "the main site does not serve the page folder";
}

TEST_F(LoopbackServerTest, TraversalIsRefused) {
  // Plain dots, encoded dots, an encoded slash and doubly encoded dots: "%252e" decodes once to
  // "%2e" and only a second time to a dot.
  for (const char* target : {"/app/../outside.txt", "/app/%2e%2e/outside.txt",
                             "/app/..%2foutside.txt", "/app/%252e%252e/outside.txt"}) {
    EXPECT_EQ(Get(target, "", Secret()).result(), http::status::not_found) << target;
  }
}

TEST_F(LoopbackServerTest, SocketNeedsTheOwnOrigin) {
  // With the right secret but a foreign origin the answer is 403. The page site at "localhost"
  // counts as foreign too, although the port is the same, so served pages cannot open the control
  // socket.
  EXPECT_EQ(Get("/ws", "", Secret(), "http://evil.example", Upgrade::kWebSocket).result(),
            http::status::forbidden);
  EXPECT_EQ(Get("/ws", "", Secret(), "http://localhost:" + Port(), Upgrade::kWebSocket).result(),
            http::status::forbidden);
  // With the right origin the secret decides, so a missing and a wrong one both give 401.
  EXPECT_EQ(Get("/ws", "", "", "http://127.0.0.1:" + Port(), Upgrade::kWebSocket).result(),
            http::status::unauthorized);
  EXPECT_EQ(Get("/ws", "", "wrong", "http://127.0.0.1:" + Port(), Upgrade::kWebSocket).result(),
            http::status::unauthorized);
  auto own = Get("/ws", "", Secret(), "http://127.0.0.1:" + Port(), Upgrade::kWebSocket);
  EXPECT_EQ(own.result(), http::status::switching_protocols);
  EXPECT_EQ(own[http::field::sec_websocket_protocol], "jxhost")
      << "a browser drops a socket that answers none of its protocols";
}

bool IsHello(const std::string& message) { return message == "hello"; }

// A tab that reads nothing while the host answers it: the host keeps a
// bounded part of the answers, then closes that tab with a reason, and the
// next tab is served.
TEST_F(LoopbackServerTest, UnreadAnswersCloseOnlyThatTab) {
  int stuck = 0;
  std::unique_ptr<WebSocket> stuck_tab = OpenTab(&stuck);
  const std::string answer(64 * 1024, 'a');
  // Three times the bound, because the kernel's socket buffers take some of the data before
  // anything piles up in the server.
  const std::size_t sent = 3 * LoopbackServer::kMaxUnsentBytes;
  for (std::size_t queued = 0; queued < sent; queued += answer.size()) server_->Send(stuck, answer);

  int next = 0;
  std::unique_ptr<WebSocket> next_tab = OpenTab(&next);
  // Opened after the flood, so its greeting shows that the stuck tab holds up nobody else.
  const Reading greeting = Read(*next_tab, IsHello);
  ASSERT_FALSE(greeting.messages.empty()) << greeting.error.message();
  EXPECT_EQ(greeting.messages.back(), "hello");

  // The stuck tab reads what reached it before the host gave up on it.
  const Reading unread = Read(*stuck_tab, [](const std::string&) { return false; });
  EXPECT_EQ(unread.error, websocket::error::closed) << unread.error.message();
  EXPECT_LT(unread.bytes, LoopbackServer::kMaxUnsentBytes) << "what was queued past the bound";
  // The close carries a code and a text, which a dropped connection would not.
  EXPECT_EQ(stuck_tab->reason().code, websocket::close_code::policy_error);
  EXPECT_FALSE(stuck_tab->reason().reason.empty());
}

// Frames for a window that a tab has not read give way to the newer one:
// however many are sent, the queue holds one, and the tab draws the last.
TEST_F(LoopbackServerTest, NewerFramesReplaceUnsentOnes) {
  int client = 0;
  std::unique_ptr<WebSocket> tab = OpenTab(&client);
  constexpr int kFrames = 600;
  const std::size_t size = 64 * 1024;
  // 600 frames of 64 KiB make 37.5 MiB, more than twice the bound. If each were queued, the tab
  // would be closed for it, so its survival shows that they replace one another.
  static_assert(kFrames * size > 2 * LoopbackServer::kMaxUnsentBytes);
  for (int sequence = 1; sequence <= kFrames; ++sequence) {
    std::string frame = "frame " + std::to_string(sequence) + " ";
    // Pads the frame to full size; the blank after the number marks where the number ends.
    frame.resize(size, 'f');
    // Window 7 throughout, since a frame gives way only to a newer one for the same window.
    server_->SendFrame(client, 7, std::move(frame));
  }
  // An ordinary message is not replaced by frames, so it marks the end of the stream for the
  // reader.
  server_->Send(client, "done");
  // Greeted once the server has queued all of them.
  int other = 0;
  std::unique_ptr<WebSocket> other_tab = OpenTab(&other);
  ASSERT_FALSE(Read(*other_tab, IsHello).messages.empty());

  const Reading reading =
      Read(*tab, [](const std::string& message) { return message == "done"; });
  // The greeting, at least one frame and "done".
  ASSERT_GE(reading.messages.size(), 3u) << reading.error.message();
  // Cuts a 64 KiB frame down to a readable failure message; "done" is shorter than 12 and stays
  // whole.
  EXPECT_EQ(reading.messages.back().substr(0, 12), "done")
      << "the tab was closed: " << reading.error.message();
  EXPECT_EQ(reading.messages[0], "hello");
  EXPECT_LT(reading.messages.size(), static_cast<std::size_t>(kFrames));
  const std::string& last = reading.messages[reading.messages.size() - 2];
  // Position 6 is the first digit, so the search finds the blank behind the number: in "frame 600
  // fff" it is at 9, and the first 9 characters are "frame 600".
  EXPECT_EQ(last.substr(0, last.find(' ', 6)), "frame " + std::to_string(kFrames));
}

// What `fd` gives until the peer closes or `deadline` passes.
std::string ReadUntilClosed(int fd, std::chrono::steady_clock::time_point deadline) {
  std::string text;
  for (;;) {
    // Worked out anew in each round, so many small pieces cannot stretch the wait past the
    // deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    // A timeout and a failed poll end the reading like a close does, and the caller gets what has
    // come so far.
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) != 1) return text;
    char chunk[4096];
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got <= 0) return text;
    text.append(chunk, static_cast<std::size_t>(got));
  }
}

// Plain system calls on a descriptor made beforehand, because connecting has to work while the
// process can open no more. The kernel completes the connection by itself, before the server
// accepts it.
bool Connect(int fd, int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// Whether a request on the connected `fd` is answered (here: 401, as it
// carries no secret).
bool Answered(int fd, int port, std::chrono::steady_clock::time_point deadline) {
  const std::string request =
      "GET /api/rect HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
      "\r\nConnection: close\r\n\r\n";
  if (write(fd, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
    return false;
  }
  // Searching backwards from position 0 tests only the start of the text, so a 401 further on does
  // not count.
  return ReadUntilClosed(fd, deadline).rfind("HTTP/1.1 401", 0) == 0;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Runs in a child with a small descriptor limit: what went wrong, or
// nothing. The server's stderr goes to a pipe that the child reads, to know
// when the server met the full table.
std::string AcceptOutOfDescriptors() {
  // Sets the soft and the hard limit: enough for the server to start, and few to use up.
  const rlimit limit{64, 64};
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return "the limit cannot be lowered";
  int log[2];
  // From here on, what the server writes to stderr lands in the pipe.
  if (pipe(log) != 0 || dup2(log[1], STDERR_FILENO) < 0) return "no pipe for stderr";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::string logged;
  os::UiLoop loop(std::make_unique<os::ManualClock>());
  NoDelegate delegate;
  const std::filesystem::path nowhere = "/nonexistent";
  LoopbackServer server(&loop, &delegate, ServerFolders{nowhere, nowhere, nowhere, nowhere});
  if (!server.Start(0)) return "the server did not start";
  // Both sockets are made before the table is filled, as none could be made afterwards.
  const int waiting = socket(AF_INET, SOCK_STREAM, 0);
  const int later = socket(AF_INET, SOCK_STREAM, 0);
  std::vector<int> filling;
  // Opens files until open fails, so that no descriptor is left for an accepted connection.
  for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) filling.push_back(fd);
  if (!Connect(waiting, server.port())) return "the kernel refused the connection";
  // Descriptors are freed only after the failure shows in the log; freed earlier, the server might
  // never meet the full table. Polling for 50 ms at a time lets the deadline be checked in
  // between.
  while (logged.find("cannot accept") == std::string::npos) {
    pollfd ready{log[0], POLLIN, 0};
    char chunk[256];
    if (poll(&ready, 1, 50) == 1 && (ready.revents & POLLIN)) {
      const ssize_t got = read(log[0], chunk, sizeof chunk);
      if (got > 0) logged.append(chunk, static_cast<std::size_t>(got));
    }
    if (std::chrono::steady_clock::now() > deadline) return "the failed accept was not logged";
  }
  for (int fd : filling) close(fd);
  // This connection has waited in the kernel's queue since the table was full, so an answer shows
  // that the server came back to it.
  if (!Answered(waiting, server.port(), deadline)) return "the waiting connection was not answered";
  if (!Connect(later, server.port()) || !Answered(later, server.port(), deadline)) {
    return "a new connection was not answered";
  }
  // Stopped before the pipe is closed, so its last lines can still be written.
  server.Stop();
  // Both write ends have to go, the pipe's own and its copy on stderr; otherwise the read below
  // would see no end and last until the deadline.
  close(log[1]);
  close(STDERR_FILENO);
  logged += ReadUntilClosed(log[0], deadline);
  // The server may fail many times while the table is full, but one run of failures gives one
  // line, and so does the recovery.
  if (Count(logged, "cannot accept") != 1) return "not logged once per run of failures: " + logged;
  if (Count(logged, "accepts connections again") != 1) return "the recovery was not logged";
  return "";
}

// After the descriptor table was full the server accepts again as soon as
// descriptors are free, both the connection that waited and new ones.
TEST(LoopbackServerLimitsTest, AcceptsAgainOnceDescriptorsAreFree) {
  int result[2];
  ASSERT_EQ(pipe(result), 0);
  // Forked because an unprivileged process cannot raise a lowered hard limit again, and the tests
  // that follow need their descriptors and stderr.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(result[0]);
    // The default action of the alarm kills a child that hangs. 60 seconds lie above the child's
    // own deadline of 20 and below the parent's wait of 90, so the parent sees the end.
    alarm(60);
    const std::string problem = AcceptOutOfDescriptors();
    const std::string report = problem.empty() ? "ok" : problem;
    // Leaves at once, without the exit handlers and buffered output that the child copied from the
    // test process.
    _exit(write(result[1], report.data(), report.size()) ==
                  static_cast<ssize_t>(report.size())
              ? 0
              : 1);
  }
  // While the parent held its own write end, the pipe would not report an end after the child
  // exits.
  close(result[1]);
  const std::string report =
      ReadUntilClosed(result[0], std::chrono::steady_clock::now() + std::chrono::seconds(90));
  close(result[0]);
  int status = 0;
  // Collects the child after its report was read, so no zombie is left and the exit status tells a
  // crash from a reported problem.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child crashed: " << status;
  EXPECT_EQ(report, "ok");
}

TEST_F(LoopbackServerTest, AGoodbyeIsTheLastMessageAndANormalClose) {
  namespace websocket = beast::websocket;
  boost::asio::io_context io;
  websocket::stream<tcp::socket> tab(io);
  tab.next_layer().connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"),
                                         static_cast<unsigned short>(server_->port())));
  tab.set_option(websocket::stream_base::decorator([this](websocket::request_type& request) {
    request.set(http::field::sec_websocket_protocol, "jxhost, " + Secret());
    request.set(http::field::origin, "http://127.0.0.1:" + Port());
  }));
  tab.handshake("127.0.0.1:" + Port(), "/ws");
  // The message is there to be heard: the goodbye must not be said before the server knows the
  // tab.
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
  // Reads on a second thread while this one says goodbye. The read also answers the server's close
  // frame, so both sides can finish the closing handshake.
  std::thread reader([&] {
    beast::flat_buffer buffer;
    beast::error_code error;
    // The tab was greeted first; what counts is what it heard last.
    while (!error) {
      tab.read(buffer, error);
      if (!error) last = beast::buffers_to_string(buffer.data());
      buffer.consume(buffer.size());
    }
    // Only a completed closing handshake carries a code; after any other error it stays `none` and
    // the check below fails.
    if (error == websocket::error::closed) code = static_cast<websocket::close_code>(tab.reason().code);
  });
  server_->SayGoodbye("{\"t\":\"bye\"}");
  // The thread writes `last` and `code` without a lock, so they may be read only after it has been
  // joined.
  reader.join();
  EXPECT_EQ(last, "{\"t\":\"bye\"}");
  EXPECT_EQ(code, websocket::close_code::normal) << "a tab reconnects after any other close";
}

}  // namespace
}  // namespace frontend
