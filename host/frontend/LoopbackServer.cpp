/*
 * Runs one accept loop and all sockets on a single io_context thread, and turns each connection
 * into an HTTP session that reads a request, lets the router decide and acts on the decision. An
 * upgrade moves the socket into a WebSocket session, which then reads messages for the delegate
 * and writes from its queue. Calls from other threads touch no session: they post a task that
 * looks the client up on the server thread. In the other direction `Impl::Post` wraps delegate
 * calls in UI tasks that run only while `alive_` exists. Sessions are owned mainly by their own
 * pending handlers, so one ends when nothing is pending for it.
 */
#include "LoopbackServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <cstdio>
#include <future>
#include <map>
#include <set>
#include <random>

#include "SendQueue.h"
#include "os/UiLoop.h"

namespace frontend {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {

// Limits one incoming message. A longer one fails the read, which ends the session through Closed.
constexpr std::size_t kMaxSocketMessage = 4 * 1024 * 1024;
// A failed accept (out of descriptors) leaves the connection in the backlog;
// it is tried again after this pause instead of at once.
constexpr std::chrono::milliseconds kAcceptRetry(100);
// Counted from the call to Close, so it covers the queued messages still to be written as well as
// the closing handshake.
constexpr std::chrono::seconds kCloseGrace(5);
// How long a stopping host waits for its tabs to hear the goodbye.
constexpr std::chrono::seconds kGoodbyeLimit(1);

// Tells the one who waits when the last holder lets go.
class Latch {
 public:
  explicit Latch(std::promise<void> done) : done_(std::move(done)) {}
  Latch(const Latch&) = delete;
  Latch& operator=(const Latch&) = delete;
  // Runs once, when the last shared pointer goes. The promise keeps the shared state alive, so
  // this also works after a waiter has given up and dropped its future.
  ~Latch() { done_.set_value(); }

 private:
  std::promise<void> done_;
};

// Each draw gives one hex digit, or four bits, so the 32 digits carry 128 bits.
std::string RandomToken() {
  std::random_device device;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 32; ++i) token += kHex[device() % 16];
  return token;
}

// The extension is matched as written, dot included. An unlisted one gets the octet-stream type,
// and the nosniff header that ServeFile adds keeps the browser from guessing another.
std::string ContentType(const std::filesystem::path& file) {
  static const std::map<std::string, std::string> kTypes = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".gif", "image/gif"},
      {".svg", "image/svg+xml"},
      {".ttf", "font/ttf"},
      {".wav", "audio/wav"},
  };
  auto it = kTypes.find(file.extension().string());
  return it == kTypes.end() ? "application/octet-stream" : it->second;
}

}  // namespace

class LoopbackServer::Impl {
 public:
  class WebSocketSession;
  class HttpSession;

  // The router keeps the address of the owner's guard, which is built before `impl_`, so the port
  // that Start sets later reaches the router's checks. The token made here is the page site's and
  // differs from the guard's secret.
  Impl(LoopbackServer* owner, os::UiLoop* loop, ServerDelegate* delegate, ServerFolders folders)
      : loop_(loop),
        delegate_(delegate),
        router_(&owner->guard_, std::move(folders), RandomToken()),
        acceptor_(io_),
        accept_retry_(io_) {}

  void Accept();
  void RetryAccept(const beast::error_code& error);
  // Delivers on the UI thread, unless the server stopped in the meantime.
  void Post(std::function<void(ServerDelegate*)> call) {
    // Only a weak reference travels with the task. A strong one would keep the flag alive past
    // Stop and let the call reach the delegate.
    std::weak_ptr<bool> alive = alive_;
    ServerDelegate* delegate = delegate_;
    loop_->PostTaskFromAnyThread([call = std::move(call), delegate, alive] {
      if (alive.lock()) call(delegate);
    });
  }

  os::UiLoop* loop_;
  ServerDelegate* delegate_;
  RequestRouter router_;
  // Declared before the acceptor, the timer and the session containers, so it is destroyed after
  // them: they hold I/O objects bound to it.
  net::io_context io_;
  tcp::acceptor acceptor_;
  net::steady_timer accept_retry_;
  // Set from the first failed accept of a run to the next one that works.
  bool accept_failing_ = false;
  // Counts up at each upgrade and is not reused, so a late message or close of one tab cannot be
  // taken for another's. A failed handshake leaves a gap.
  int next_client_ = 1;
  // Weak, as the pending handlers own the sessions. An entry is made when the handshake succeeds
  // and erased in Closed.
  std::map<int, std::weak_ptr<WebSocketSession>> clients_;
  // Sessions waiting for the UI thread's answer to a query. The server
  // thread holds them, not the task in the UI loop: a task left there at
  // exit must not end a socket after the io_context is gone.
  std::set<std::shared_ptr<HttpSession>> asking_;
  // Reset on the UI thread when the server stops.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// One tab's socket after the upgrade. A read is kept pending for as long as the connection works,
// and its failure is the one place that reports the client as closed. Writes go out one at a time
// from the queue.
class LoopbackServer::Impl::WebSocketSession
    : public std::enable_shared_from_this<WebSocketSession> {
 public:
  WebSocketSession(Impl* server, tcp::socket socket, int client)
      : server_(server),
        socket_(std::move(socket)),
        client_(client),
        close_timer_(socket_.get_executor()) {}

  void Accept(http::request<http::string_body> request) {
    socket_.read_message_max(kMaxSocketMessage);
    socket_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    // A browser drops a socket whose answer names none of the protocols it offered.
    socket_.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
      response.set(http::field::sec_websocket_protocol, RequestGuard::kSocketProtocol);
    }));
    socket_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
      // A client whose handshake failed was never announced, so the delegate hears neither a
      // connect nor a close.
      if (error) return;
      self->server_->clients_[self->client_] = self;
      const int client = self->client_;
      // Posted before the first read starts, so the connect is queued ahead of every message from
      // this client.
      self->server_->Post(
          [client](ServerDelegate* delegate) { delegate->OnClientConnected(client); });
      self->Read();
    });
  }

  // `window` 0: not a frame.
  void Send(std::shared_ptr<const std::string> text, int window = 0) {
    // Nothing is queued once closing has begun, which keeps the goodbye the last message a tab
    // gets.
    if (closing_) return;
    // A message the queue refuses ends the session instead of leaving a silent gap. What is
    // already queued is still written before the close, within the grace period.
    if (!queue_.Push(std::move(text), window)) {
      return Close(websocket::close_code::policy_error, "too many unread messages: reload the page");
    }
    // The stream allows one write at a time. If one is running, its handler picks this message up
    // from the queue.
    if (!writing_) WriteNext();
  }

  // Closes once what is queued is written; `until_closed` is held until the
  // close is done. A tab that reads nothing never lets the close frame out:
  // its socket is shut after a grace period.
  void Close(websocket::close_code code, const char* reason,
             std::shared_ptr<Latch> until_closed = nullptr) {
    // The first close wins with its code and reason. A latch passed to a later call is let go on
    // return, so SayGoodbye does not wait for a session that was already closing.
    if (closing_) return;
    closing_ = true;
    close_reason_ = websocket::close_reason(code, reason);
    until_closed_ = std::move(until_closed);
    // With nothing to write the close starts here, otherwise the handler of the last write starts
    // it.
    if (!writing_ && queue_.empty()) CloseNow();
    close_timer_.expires_after(kCloseGrace);
    close_timer_.async_wait([self = shared_from_this()](beast::error_code error) {
      // A cancelled wait arrives with an error and leaves the socket alone. Shutting the lowest
      // layer makes the pending read fail, and that runs Closed.
      if (!error) beast::get_lowest_layer(self->socket_).close();
    });
  }

 private:
  void Read() {
    socket_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) {
        self->Closed();
        return;
      }
      // One read completes with one whole message. The text is copied out and the buffer emptied,
      // as the next read would append to what is left.
      std::string text = beast::buffers_to_string(self->buffer_.data());
      self->buffer_.consume(self->buffer_.size());
      const int client = self->client_;
      self->server_->Post([client, text = std::move(text)](ServerDelegate* delegate) {
        delegate->OnClientMessage(client, text);
      });
      // Reading goes on without waiting for the delegate. The pending read is also what handles
      // the tab's pings and close frame.
      self->Read();
    });
  }

  void WriteNext() {
    // `writing_` has two tasks: it marks the socket as busy, and it keeps the bytes alive, as
    // net::buffer only points at them. Being out of the queue, this message can no longer be
    // replaced by a newer frame.
    writing_ = queue_.Pop();
    if (!writing_) return;
    socket_.text(true);
    socket_.async_write(net::buffer(*writing_),
                        [self = shared_from_this()](beast::error_code error, std::size_t) {
                          self->writing_.reset();
                          // A failed write only stops the sending. The clean-up is left to the
                          // read handler, so that Closed is not run twice.
                          if (error) return;
                          if (!self->queue_.empty()) {
                            self->WriteNext();
                          } else if (self->closing_) {
                            self->CloseNow();
                          }
                        });
  }

  void CloseNow() {
    // The handler's work is in its captures: session and latch are held until the close completes,
    // and let go whether it succeeded or not.
    socket_.async_close(close_reason_, [self = shared_from_this(),
                                      until_closed = std::move(until_closed_)](beast::error_code) {});
  }

  void Closed() {
    // Without this the timer's handler would hold the session until the grace period ran out.
    close_timer_.cancel();
    server_->clients_.erase(client_);
    const int client = client_;
    server_->Post([client](ServerDelegate* delegate) { delegate->OnClientClosed(client); });
  }

  Impl* server_;
  websocket::stream<beast::tcp_stream> socket_;
  int client_;
  beast::flat_buffer buffer_;
  net::steady_timer close_timer_;
  SendQueue queue_{LoopbackServer::kMaxUnsentBytes};
  // The message being written, out of the queue.
  std::shared_ptr<const std::string> writing_;
  bool closing_ = false;
  websocket::close_reason close_reason_;
  // Kept here while the queue drains, then moved into the close handler. If the session dies
  // before that, its destruction releases the latch too.
  std::shared_ptr<Latch> until_closed_;
};

// Serves the requests of one connection in turn: Read, Handle, an answer through Write, then Read
// again while the connection is kept alive. After an upgrade it has no socket left and ends.
class LoopbackServer::Impl::HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(Impl* server, tcp::socket socket) : server_(server), stream_(std::move(socket)) {}

  void Read() {
    // A parser is good for one message, so each request gets a new one. `buffer_` stays, as it may
    // already hold the start of the next request.
    parser_.emplace();
    RequestRouter::LimitParser(*parser_);
    // The deadline also bounds the write of the answer, since only the next Read sets it anew. A
    // kept-alive connection that stays idle for a minute is dropped by it.
    stream_.expires_after(std::chrono::seconds(60));
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                       // End of stream, timeout and an oversized body all end here without an
                       // answer: the handler held the last reference, so the socket closes with
                       // the session.
                       if (error) return;
                       self->Handle(self->parser_->release());
                     });
  }

 private:
  void Handle(http::request<http::string_body> request) {
    RouteDecision decision = server_->router_.Decide(request);
    switch (decision.action) {
      case RouteDecision::Action::kReply:
        return Reply(request, decision.status, decision.text);
      case RouteDecision::Action::kServeFile:
        return ServeFile(request, decision.file);
      case RouteDecision::Action::kUpgrade: {
        // The socket leaves this stream together with its timeout, and the handshake continues
        // with the request already read.
        auto session = std::make_shared<WebSocketSession>(server_, stream_.release_socket(),
                                                          server_->next_client_++);
        session->Accept(std::move(request));
        return;
      }
      case RouteDecision::Action::kQuery:
        return Query(std::move(request), std::move(decision.query_name),
                     std::move(decision.query));
    }
  }

  // Goes from the server thread to the UI thread and back. No read or write is pending meanwhile,
  // so `asking_` is what keeps the session alive, and the request is shared because the answer
  // needs its version and keep-alive flag.
  void Query(http::request<http::string_body> request, std::string name, std::string query) {
    auto self = shared_from_this();
    server_->asking_.insert(self);
    std::weak_ptr<HttpSession> asking = self;
    auto shared_request = std::make_shared<http::request<http::string_body>>(std::move(request));
    // A plain pointer is enough: Post runs the task only while `alive_` exists, and Stop resets
    // that before Impl is destroyed.
    Impl* server = server_;
    server_->Post([asking, shared_request, name, query, server](ServerDelegate* delegate) {
      std::optional<std::string> answer = delegate->OnQuery(name, query);
      // The stream may be used on the server thread only, so the answer is carried back there.
      net::post(server->io_, [asking, shared_request, answer, server] {
        auto self = asking.lock();
        if (!self) return;
        // The local `self` holds the session between its leaving the set and the write handler
        // taking it over.
        server->asking_.erase(self);
        if (!answer) return self->Reply(*shared_request, http::status::not_found, "not found");
        self->Reply(*shared_request, http::status::ok, *answer, "application/json");
      });
    });
  }

  void ServeFile(const http::request<http::string_body>& request,
                 const std::filesystem::path& file) {
    http::file_body::value_type body;
    beast::error_code error;
    body.open(file.c_str(), beast::file_mode::scan, error);
    // The router has just found a regular file, but it can vanish or be unreadable by the time it
    // is opened. The client gets the same 404 as for a missing one.
    if (error) return Reply(request, http::status::not_found, "not found");
    http::response<http::file_body> response{std::piecewise_construct,
                                             std::make_tuple(std::move(body)),
                                             std::make_tuple(http::status::ok, request.version())};
    response.set(http::field::content_type, ContentType(file));
    // The browser may store the file but has to ask again before using it, so a changed file shows
    // on reload. Reply uses "no-store" instead, as query answers must not be kept.
    response.set(http::field::cache_control, "no-cache");
    // Addresses on the page site hold the page token in their path, and a Referer header could
    // carry it along.
    response.set("Referrer-Policy", "no-referrer");
    response.set("X-Content-Type-Options", "nosniff");
    if (request.method() == http::verb::head) response.body().close();
    Write(request, std::move(response));
  }

  void Reply(const http::request<http::string_body>& request, http::status status,
             const std::string& text, const char* type = "text/plain; charset=utf-8") {
    http::response<http::string_body> response{status, request.version()};
    response.set(http::field::content_type, type);
    response.set(http::field::cache_control, "no-store");
    response.body() = text;
    Write(request, std::move(response));
  }

  template <typename Body>
  void Write(const http::request<http::string_body>& request, http::response<Body> response) {
    response.keep_alive(request.keep_alive());
    // Sets Content-Length from the body, so the body has to be complete by now.
    response.prepare_payload();
    // async_write keeps only a reference to the message. The handler shares ownership, so it
    // outlives the write.
    auto shared = std::make_shared<http::response<Body>>(std::move(response));
    http::async_write(stream_, *shared,
                      [self = shared_from_this(), shared](beast::error_code error, std::size_t) {
                        if (error || !shared->keep_alive()) {
                          beast::error_code ignored;
                          // Tells the client that no more follows. With no new read started, the
                          // session ends with this handler.
                          self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                          return;
                        }
                        self->Read();
                      });
  }

  Impl* server_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
};

void LoopbackServer::Impl::Accept() {
  // `this` stays valid in the handler: only the server thread runs it, and Stop joins that thread
  // before Impl is destroyed.
  acceptor_.async_accept([this](beast::error_code error, tcp::socket socket) {
    if (error == net::error::operation_aborted) return;
    if (error) return RetryAccept(error);
    if (accept_failing_) {
      accept_failing_ = false;
      std::fprintf(stderr, "jxhost: the front end accepts connections again\n");
    }
    // The pending read is the session's owner from here on, so no list of HTTP sessions is kept.
    std::make_shared<HttpSession>(this, std::move(socket))->Read();
    Accept();
  });
}

// Told once for a run of failures, as every retry of a full descriptor table
// fails alike.
void LoopbackServer::Impl::RetryAccept(const beast::error_code& error) {
  if (!accept_failing_) {
    accept_failing_ = true;
    std::fprintf(stderr, "jxhost: the front end cannot accept a connection (%s); retrying\n",
                 error.message().c_str());
  }
  accept_retry_.expires_after(kAcceptRetry);
  accept_retry_.async_wait([this](beast::error_code wait_error) {
    if (!wait_error) Accept();
  });
}

LoopbackServer::LoopbackServer(os::UiLoop* loop, ServerDelegate* delegate, ServerFolders folders)
    : guard_(RandomToken(), 0),
      impl_(std::make_unique<Impl>(this, loop, delegate, std::move(folders))) {}

// The thread uses `impl_`, and destroying a std::thread that is still joinable terminates the
// process, so it is joined before any member goes.
LoopbackServer::~LoopbackServer() { Stop(); }

bool LoopbackServer::Start(int port) {
  beast::error_code error;
  const tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"),
                               static_cast<unsigned short>(port));
  impl_->acceptor_.open(endpoint.protocol(), error);
  // Lets a restarted host bind a fixed port again while old connections still linger in the
  // system. Each step runs only if the one before it worked, so `error` holds the first failure.
  if (!error) impl_->acceptor_.set_option(net::socket_base::reuse_address(true), error);
  if (!error) impl_->acceptor_.bind(endpoint, error);
  if (!error) impl_->acceptor_.listen(net::socket_base::max_listen_connections, error);
  if (error) {
    error_ = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + error.message();
    return false;
  }
  guard_.SetPort(impl_->acceptor_.local_endpoint().port());
  // The accept must be pending before `run` is called, as `run` returns at once when it has no
  // work.
  impl_->Accept();
  thread_ = std::thread([this] { impl_->io_.run(); });
  return true;
}

// The server thread copies `alive_` for every task it posts: it is reset only
// once that thread has ended, and tasks still queued find it gone.
void LoopbackServer::Stop() {
  if (thread_.joinable()) {
    // Handlers that have not run yet are dropped, queued sends among them. A last message
    // therefore has to go through SayGoodbye first. A second Stop skips this block.
    impl_->io_.stop();
    thread_.join();
  }
  impl_->alive_.reset();
}

std::string LoopbackServer::MainUrl() const {
  return guard_.MainOrigin() + "/#" + RequestGuard::kSecretParameter + "=" + guard_.secret();
}

std::string LoopbackServer::PageUrl(const std::string& file_and_query) const {
  // With the token in the path, a relative link inside a page keeps it: "a.css" seen from
  // "/p/<token>/x.html" becomes "/p/<token>/a.css".
  return guard_.PageOrigin() + "/p/" + impl_->router_.page_token() + "/" + file_and_query;
}

void LoopbackServer::Send(int client, std::string text) { Queue(client, 0, std::move(text)); }

void LoopbackServer::SendFrame(int client, int window, std::string text) {
  Queue(client, window, std::move(text));
}

void LoopbackServer::Queue(int client, int window, std::string text) {
  auto shared = std::make_shared<const std::string>(std::move(text));
  // `clients_` has no lock, so the lookup is done on the server thread. A client that has gone by
  // then is skipped.
  net::post(impl_->io_, [impl = impl_.get(), client, window, shared] {
    auto it = impl->clients_.find(client);
    if (it == impl->clients_.end()) return;
    if (auto session = it->second.lock()) session->Send(shared, window);
  });
}

void LoopbackServer::Disconnect(int client) {
  net::post(impl_->io_, [impl = impl_.get(), client] {
    auto it = impl->clients_.find(client);
    if (it == impl->clients_.end()) return;
    if (auto session = it->second.lock()) {
      session->Close(websocket::close_code::policy_error, "a newer tab took over");
    }
  });
}

void LoopbackServer::SayGoodbye(std::string text) {
  // Without a running thread nobody would execute the task, and the wait below would last its full
  // limit.
  if (!thread_.joinable()) return;
  std::promise<void> done;
  std::future<void> closed = done.get_future();
  auto latch = std::make_shared<Latch>(std::move(done));
  auto shared = std::make_shared<const std::string>(std::move(text));
  // The latch is moved, not copied: a reference left in this function would keep the wait from
  // ending early. With no clients it is released as soon as the task is gone.
  net::post(impl_->io_, [impl = impl_.get(), shared, latch = std::move(latch)] {
    // Send and Close only start asynchronous work, and entries are erased later in Closed, so the
    // map does not change during the loop.
    for (const auto& [client, weak] : impl->clients_) {
      auto session = weak.lock();
      if (!session) continue;
      session->Send(shared);
      session->Close(websocket::close_code::normal, "jxhost stopped", latch);
    }
  });
  closed.wait_for(kGoodbyeLimit);
}

}  // namespace frontend
