/*
 * Serves the catalogue's audio files over plain HTTP and over TLS, with one io_context run by one
 * thread. Accept hands each socket to Admit, which applies the connection cap and starts a
 * Session; the session goes from WaitForRequest through Respond, WriteHeader and SendChunk to
 * Finish, and back for the next request. Pending handlers own the session through a shared_ptr
 * while connections_ keeps weak ones, so a session dies when nothing of it is pending. Public
 * setters reach the running server through atomics and mutexes. The URLs are empty until Start has
 * opened the listeners, and Stop joins the thread.
 */
#include "CatalogueServer.h"

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <thread>
#include <type_traits>

#include "AudioFileGenerator.h"
#include "TestCertificate.h"

namespace modules {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr std::string_view kSongsPrefix = "/songs/";
// The largest block sent in one write, and so the size that block_ is given.
constexpr std::int64_t kFullSpeedChunk = 256 * 1024;
// The pause after a failed accept; without it an error that lasts would keep the server's only
// thread spinning.
constexpr auto kAcceptRetry = std::chrono::milliseconds(50);

// The extension is compared as it stands, in lower case: "x.MP3" would be sent as
// application/octet-stream.
const char* ContentType(const std::string& name) {
  const std::string extension = std::filesystem::path(name).extension().string();
  if (extension == ".mp3") return "audio/mpeg";
  if (extension == ".wma") return "audio/x-ms-wma";
  if (extension == ".ape") return "audio/ape";
  if (extension == ".m4a") return "audio/mp4";
  if (extension == ".mkv") return "video/x-matroska";
  return "application/octet-stream";
}

// "bytes=N-" or "bytes=N-M": one range only, as a download client asks.
bool ParseRange(const std::string& header, std::int64_t& first, std::int64_t& last) {
  long long a = -1;
  long long b = -1;
  char tail = 0;
  // The trailing %c catches leftovers: "bytes=0-99" converts two values and passes,
  // "bytes=0-99,200-299" converts three and is refused. A refused header makes Respond serve the
  // whole file.
  if (std::sscanf(header.c_str(), "bytes=%lld-%lld%c", &a, &b, &tail) == 2 && a >= 0 && b >= a) {
    first = a;
    last = b;
    return true;
  }
  // An open range such as "bytes=500-" converts one value here, because nothing follows the dash.
  // "bytes=500" converts one as well, which is why the last character is checked. "bytes=-500"
  // reads as a negative number and is refused.
  if (std::sscanf(header.c_str(), "bytes=%lld-%c", &a, &tail) == 1 && a >= 0 &&
      header.back() == '-') {
    first = a;
    // -1 stands for "to the end of the file"; Respond then keeps its own last byte.
    last = -1;
    return true;
  }
  return false;
}

}  // namespace

// Holds the state behind the public class. The listeners, the sessions and connections_ belong to
// the server's thread once it runs; what other threads may change is atomic or under a mutex.
class CatalogueServer::Impl {
 public:
  Impl(const SongCatalogue& catalogue, std::string files_folder, std::string certificate_folder)
      : catalogue_(catalogue),
        files_folder_(std::move(files_folder)),
        certificate_folder_(std::move(certificate_folder)) {}
  // The thread uses nearly every member, so it has to be joined before any of them is destroyed.
  ~Impl() { Stop(); }

  bool Start(std::string& error);
  void Stop();

  // The listeners bind to port 0, so the real port is known only from the open socket.
  std::string Url(const char* scheme, const tcp::acceptor& acceptor) const {
    if (!acceptor.is_open()) return "";
    const unsigned short port = acceptor.local_endpoint().port();
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + "/";
  }
  std::string FilePath(const std::string& name) const {
    return (std::filesystem::path(files_folder_) / name).string();
  }

  const tcp::acceptor& http_acceptor() const { return http_; }
  const tcp::acceptor& https_acceptor() const { return https_; }
  const TestCertificate& certificate() const { return certificate_; }

  // The switches below may be set while a response is under way. Each is atomic by itself, but two
  // of them are not read as one unit.
  std::atomic<std::int64_t> speed_limit{0};
  // Used up by the response that reaches it, which sets it back to -1; short_at stays until it is
  // changed.
  std::atomic<std::int64_t> drop_at{-1};
  std::atomic<bool> ignore_ranges{false};
  std::atomic<bool> ignore_if_range{false};
  std::atomic<bool> change_at_drop{false};
  std::atomic<std::int64_t> short_at{-1};
  std::atomic<int> error_status{0};
  // Counts down to 0 with each refused request; a negative count stays as it is and refuses every
  // one.
  std::atomic<int> error_count{0};
  std::atomic<std::int64_t> idle_timeout_ms{kIdleTimeout.count()};
  std::atomic<std::int64_t> read_timeout_ms{kReadTimeout.count()};
  std::atomic<int> connection_cap{kConnectionCap};
  // Guards seen_ranges, which the server's thread appends to while SeenRanges copies it.
  mutable std::mutex seen_mutex;
  std::vector<std::string> seen_ranges;

 private:
  class Connection;
  // One template serves both kinds of stream; the Connection base hides the stream type, so that
  // one map can refer to both.
  template <class Stream>
  class Session;

  bool Listen(tcp::acceptor& acceptor, std::string& error);
  void Run();
  void Accept(tcp::acceptor& acceptor, bool tls);
  // Takes a new connection, or closes it at once when the cap is reached
  // and no connection waits idle for a request.
  void Admit(tcp::socket socket, bool tls);
  // The status that the next request is answered with, 0 for none.
  int TakeErrorStatus();
  bool EnsureFile(const std::string& name, const CatalogueFormat& format);
  // The file's size and ETag as they are now.
  bool Describe(const std::string& name, std::int64_t& size, std::string& etag);
  void ChangeFile(const std::string& name);

  // Kept by reference, so the catalogue has to outlive the server.
  const SongCatalogue& catalogue_;
  const std::string files_folder_;
  const std::string certificate_folder_;
  TestCertificate certificate_;
  // Before the io_context: the TLS streams left in its handlers at the end
  // refer to it.
  asio::ssl::context tls_{asio::ssl::context::tls_server};
  asio::io_context io_;
  tcp::acceptor http_{io_};
  tcp::acceptor https_{io_};
  std::thread thread_;
  std::atomic<bool> stopping_{false};

  // Touched on the server's thread only.
  std::uint64_t next_connection_ = 0;
  // Keys only grow, so going through the map meets the oldest connection first. Entries of dead
  // sessions stay until the next Admit removes them.
  std::map<std::uint64_t, std::weak_ptr<Connection>> connections_;

  // Guards ready_files_ and versions_, and keeps the size and the version read by Describe from
  // straddling a ChangeFile.
  std::mutex files_mutex_;
  // Names whose file was checked or generated since this server was made; later requests skip the
  // check.
  std::set<std::string> ready_files_;
  // How many times each file was changed.
  std::map<std::string, int> versions_;
};

class CatalogueServer::Impl::Connection {
 public:
  virtual ~Connection() = default;
  virtual void Close() = 0;
  // Between two requests (or before the first one): a connection that may
  // be closed to make room for a new one.
  bool waiting() const { return waiting_ && !closed_; }
  bool closed() const { return closed_; }

 protected:
  // True from the start and until a whole header has been read, so a client that connects and
  // sends nothing, or only part of a header, can also be displaced.
  bool waiting_ = true;
  bool closed_ = false;
};

// One connection: reads a request, answers it, and reads the next while the
// client keeps the connection alive. Every step runs on the server's thread.
template <class Stream>
class CatalogueServer::Impl::Session : public Connection,
                                       public std::enable_shared_from_this<Session<Stream>> {
 public:
  Session(Impl* server, Stream stream) : server_(server), stream_(std::move(stream)) {}

  // Needs the session to be owned by a shared_ptr already, since the handlers take
  // shared_from_this. The TLS handshake is bound by the read timeout, so a client that never
  // completes it is dropped.
  void Start() {
    if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
      WaitForRequest();
    } else {
      Expire(server_->read_timeout_ms);
      stream_.async_handshake(asio::ssl::stream_base::server,
                              [self = this->shared_from_this()](beast::error_code ec) {
                                if (ec) return self->End();
                                self->WaitForRequest();
                              });
    }
  }

  // Called by Admit and Stop on the server's thread. Closing the socket makes the pending
  // operation end with an error, and its handler then lets go of the session.
  void Close() override {
    if (closed_) return;
    closed_ = true;
    pace_.cancel();
    beast::error_code ignored;
    Socket().shutdown(tcp::socket::shutdown_both, ignored);
    Socket().close(ignored);
  }

 private:
  tcp::socket& Socket() { return beast::get_lowest_layer(stream_).socket(); }
  // Sets the deadline for the stream operations started after it, so it has to come before each of
  // them. An operation that outlasts it ends with an error.
  void Expire(std::int64_t ms) {
    beast::get_lowest_layer(stream_).expires_after(std::chrono::milliseconds(ms));
  }

  // The idle timeout runs until the first byte of a request, the read
  // timeout from there to the end of its header.
  void WaitForRequest() {
    waiting_ = true;
    if (server_->stopping_ || closed_) return End();
    // A client may send its next request before the reply to the last one is through. Those bytes
    // are in the buffer already, and waiting for new ones could last until the idle timeout.
    if (buffer_.size() > 0) return ReadRequest();
    Expire(server_->idle_timeout_ms);
    // The bytes become readable only through commit; ReadRequest then parses them first and reads
    // on from the stream.
    stream_.async_read_some(buffer_.prepare(kFirstRead),
                            [self = this->shared_from_this()](beast::error_code ec,
                                                              std::size_t count) {
                              if (ec) return self->End();
                              self->buffer_.commit(count);
                              self->ReadRequest();
                            });
  }

  void ReadRequest() {
    Expire(server_->read_timeout_ms);
    // An empty message, so that a Range or If-Range field of the previous request does not carry
    // over.
    request_ = {};
    http::async_read(stream_, buffer_, request_,
                     [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                       if (ec) return self->End();
                       self->waiting_ = false;
                       self->Respond();
                     });
  }

  // After a reply: the next request on a connection kept alive.
  void Finish(bool whole) {
    file_.reset();
    if (!whole || !request_.keep_alive()) return End();
    WaitForRequest();
  }

  // Shuts the socket down but leaves it to be closed with the session, once the last handler has
  // released it. closed_ is set so that Admit no longer counts it.
  void End() {
    closed_ = true;
    pace_.cancel();
    beast::error_code ignored;
    Socket().shutdown(tcp::socket::shutdown_both, ignored);
  }

  void Respond();
  void Answer(http::status status);
  void WriteHeader(bool then_body);
  void SendBody();
  void SendChunk();

  Impl* server_;
  Stream stream_;
  asio::steady_timer pace_{beast::get_lowest_layer(stream_).socket().get_executor()};
  beast::flat_buffer buffer_;
  http::request<http::empty_body> request_;
  http::response<http::empty_body> response_;
  // Refers to response_ and must live until the header is written, so both are members. It is
  // optional because each reply needs a new one.
  std::optional<http::response_serializer<http::empty_body>> serializer_;
  // The error reply of the test switch, a member because the asynchronous write goes on after
  // Respond returns.
  http::response<http::string_body> refusal_;
  std::string name_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, &std::fclose};
  std::vector<char> block_;
  // The time at which the next block may be sent under a speed limit.
  std::chrono::steady_clock::time_point due_;
  // The next byte to send, counted from the start of the file; last_ is the final one, included.
  std::int64_t offset_ = 0;
  std::int64_t last_ = 0;

  static constexpr std::size_t kFirstRead = 4096;
};

// Checks the request from the outside in: method, name, file, test switch, then range. The Range
// header is recorded before the test switch is asked, so refused requests show in SeenRanges,
// while an unknown name or a wrong method does not.
template <class Stream>
void CatalogueServer::Impl::Session<Stream>::Respond() {
  const http::request<http::empty_body>& request = request_;
  response_ = {};
  response_.version(request.version());
  response_.keep_alive(request.keep_alive());
  response_.set(http::field::server, "jxhost-catalogue");

  const bool head = request.method() == http::verb::head;
  if (request.method() != http::verb::get && !head) return Answer(http::status::method_not_allowed);
  const std::string target(request.target());
  CatalogueFormat format;
  // rfind with position 0 only tests the start of the target. Anything outside the prefix leaves
  // an empty name.
  name_ = target.rfind(kSongsPrefix, 0) == 0 ? target.substr(kSongsPrefix.size()) : "";
  // The name goes into a file path only after the catalogue has accepted it as one of its resource
  // names.
  if (!server_->catalogue_.ParseResourceName(name_, format)) return Answer(http::status::not_found);
  if (!server_->EnsureFile(name_, format)) return Answer(http::status::internal_server_error);

  const std::string range(request[http::field::range]);
  {
    std::lock_guard<std::mutex> lock(server_->seen_mutex);
    server_->seen_ranges.push_back(range);
  }
  // Runs after the name was accepted, so requests for unknown names do not use up the count.
  if (const int error = server_->TakeErrorStatus()) {
    refusal_ = http::response<http::string_body>(static_cast<http::status>(error),
                                                 request.version(), "refused by the test switch\n");
    refusal_.keep_alive(request.keep_alive());
    refusal_.set(http::field::content_type, "text/plain");
    refusal_.prepare_payload();
    Expire(server_->read_timeout_ms);
    http::async_write(stream_, refusal_,
                      [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                        self->Finish(!ec);
                      });
    return;
  }
  std::int64_t size = 0;
  std::string etag;
  // Asked for on each request, because ChangeFile may have given the file another size and ETag
  // since the last one.
  if (!server_->Describe(name_, size, etag)) return Answer(http::status::internal_server_error);
  std::int64_t first = 0;
  std::int64_t last = size - 1;
  http::status status = http::status::ok;
  const std::string if_range(request[http::field::if_range]);
  std::int64_t asked_first = 0;
  std::int64_t asked_last = 0;
  // If-Range has to equal the current ETag exactly. After a change the client's old ETag no longer
  // matches, so it gets the whole new file with status 200 instead of a piece that would not fit
  // what it has.
  const bool same_version = if_range.empty() || if_range == etag || server_->ignore_if_range;
  if (!range.empty() && !server_->ignore_ranges && same_version &&
      ParseRange(range, asked_first, asked_last)) {
    if (asked_first >= size) {
      response_.set(http::field::content_range, "bytes */" + std::to_string(size));
      return Answer(http::status::range_not_satisfiable);
    }
    status = http::status::partial_content;
    first = asked_first;
    // An end past the file is cut to it. For 1000 bytes, "bytes=200-5000" keeps last at 999,
    // giving "bytes 200-999/1000" and a length of 800.
    if (asked_last >= 0 && asked_last < last) last = asked_last;
    response_.set(http::field::content_range, "bytes " + std::to_string(first) + "-" +
                                                  std::to_string(last) + "/" +
                                                  std::to_string(size));
  }
  response_.result(status);
  response_.set(http::field::content_type, ContentType(name_));
  response_.set(http::field::accept_ranges, "bytes");
  response_.set(http::field::etag, etag);
  response_.content_length(last - first + 1);
  offset_ = first;
  last_ = last;
  // HEAD gets the same header as GET, with the length and the range, but no body.
  WriteHeader(!head);
}

// Sends a reply without a body and keeps the fields already set, such as the Content-Range of a
// 416. The explicit length of 0 tells the client where the reply ends, so the connection can go
// on.
template <class Stream>
void CatalogueServer::Impl::Session<Stream>::Answer(http::status status) {
  response_.result(status);
  response_.content_length(0);
  WriteHeader(false);
}

// Writes only the header; the body is not part of the message, because SendChunk sends it in paced
// blocks straight to the stream.
template <class Stream>
void CatalogueServer::Impl::Session<Stream>::WriteHeader(bool then_body) {
  serializer_.emplace(response_);
  Expire(server_->read_timeout_ms);
  http::async_write_header(
      stream_, *serializer_,
      [self = this->shared_from_this(), then_body](beast::error_code ec, std::size_t) {
        if (ec) return self->Finish(false);
        if (!then_body) return self->Finish(true);
        self->SendBody();
      });
}

// The file stays open for the whole body, so every block comes from the same version even if
// ChangeFile renames another over it.
template <class Stream>
void CatalogueServer::Impl::Session<Stream>::SendBody() {
  file_.reset(std::fopen(server_->FilePath(name_).c_str(), "rb"));
  if (!file_) return Finish(false);
  std::fseek(file_.get(), static_cast<long>(offset_), SEEK_SET);
  block_.resize(kFullSpeedChunk);
  // Pacing starts afresh for each reply; time spent idle between requests earns no credit.
  due_ = std::chrono::steady_clock::now();
  SendChunk();
}

// The limit is read for every block, so that a change applies to the
// responses under way.
template <class Stream>
void CatalogueServer::Impl::Session<Stream>::SendChunk() {
  // The regular end: the announced length has been sent, and the connection may take another
  // request.
  if (offset_ > last_) return Finish(true);
  if (server_->stopping_ || closed_) return Finish(false);
  // Read once per block, so that the block's size and the wait after it follow the same limit.
  const std::int64_t limit = server_->speed_limit;
  // About a tenth of a second of data: 120000 bytes per second gives blocks of 12000. Limits below
  // 10240 still send 1024 bytes and wait longer in between.
  const std::int64_t chunk =
      limit > 0 ? std::clamp<std::int64_t>(limit / 10, 1024, kFullSpeedChunk) : kFullSpeedChunk;
  std::int64_t count = std::min(chunk, last_ - offset_ + 1);
  const std::int64_t cut = server_->short_at;
  // The block ends just before the cut, and the next round closes the connection. With blocks of
  // 12000 and a cut at 15000, the second block has 3000 bytes and the third round finds a count of
  // 0. A range that starts after the cut is not touched.
  if (cut >= offset_ && cut <= last_) {
    count = std::min(count, cut - offset_);
    if (count == 0) return Finish(false);
  }
  std::int64_t drop = server_->drop_at;
  if (drop >= offset_ && drop <= last_) {
    count = std::min(count, drop - offset_);
    // The exchange lets one response use up the drop, and it leaves a new offset alone if one was
    // set since the value was read.
    if (count == 0 && server_->drop_at.compare_exchange_strong(drop, -1)) {
      // The new version is in place before the client sees the drop.
      if (server_->change_at_drop) server_->ChangeFile(name_);
      return Finish(false);
    }
  }
  // Fewer bytes than the header announced cannot be made up for, so the connection is closed.
  if (std::fread(block_.data(), 1, static_cast<size_t>(count), file_.get()) !=
      static_cast<size_t>(count)) {
    return Finish(false);
  }
  // Each block gets the full read timeout, so a long file is fine as long as every block goes
  // through in time.
  Expire(server_->read_timeout_ms);
  asio::async_write(
      stream_, asio::buffer(block_.data(), static_cast<size_t>(count)),
      [self = this->shared_from_this(), count, limit](beast::error_code ec, std::size_t) {
        if (ec) return self->Finish(false);
        self->offset_ += count;
        if (limit <= 0) return self->SendChunk();
        // The next due time counts from the previous one, not from now, so that small delays are
        // made up: 12000 bytes at 120000 per second add 100000 microseconds. After a long stall
        // the base is at most one second back, which bounds the burst that follows.
        self->due_ =
            std::max(self->due_, std::chrono::steady_clock::now() - std::chrono::seconds(1)) +
            std::chrono::microseconds(count * 1000000 / limit);
        self->pace_.expires_at(self->due_);
        self->pace_.async_wait([self](beast::error_code wait_error) {
          // Close and End cancel the timer, which brings the handler here with an error.
          if (wait_error) return self->Finish(false);
          self->SendChunk();
        });
      });
}

// Opens a listener on a port the system picks. Each step runs only if the one before it worked, so
// `error` names the first failure.
bool CatalogueServer::Impl::Listen(tcp::acceptor& acceptor, std::string& error) {
  beast::error_code ec;
  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  acceptor.open(endpoint.protocol(), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) error = "catalogue server cannot listen on 127.0.0.1: " + ec.message();
  return !ec;
}

// The certificate comes first because the TLS context loads its files. Returns false with `error`
// set when the certificate or a listener fails, before the thread is started.
bool CatalogueServer::Impl::Start(std::string& error) {
  if (!certificate_.Ensure(certificate_folder_, error)) return false;
  beast::error_code ec;
  // With these versions switched off, TLS 1.2 is the oldest one a client can use.
  tls_.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                   asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                   asio::ssl::context::no_tlsv1_1);
  tls_.use_certificate_chain_file(certificate_.certificate_path(), ec);
  if (!ec) tls_.use_private_key_file(certificate_.key_path(), asio::ssl::context::pem, ec);
  if (ec) {
    error = "catalogue server cannot load its certificate: " + ec.message();
    return false;
  }
  if (!Listen(http_, error) || !Listen(https_, error)) return false;
  stopping_ = false;
  // Both accepts are pending before the thread starts; run() returns at once when it has no work.
  Accept(http_, false);
  Accept(https_, true);
  thread_ = std::thread([this] { Run(); });
  return true;
}

// Can be called again or without a Start: the exchange and the joinable check turn that into
// nothing. It must not run on the server's thread, which it joins.
void CatalogueServer::Impl::Stop() {
  if (stopping_.exchange(true) || !thread_.joinable()) return;
  // Posted, because the listeners and connections_ are used on the server's thread without a lock.
  asio::post(io_, [this] {
    beast::error_code ignored;
    http_.close(ignored);
    https_.close(ignored);
    for (auto& [id, weak] : connections_) {
      if (auto connection = weak.lock()) connection->Close();
    }
    // Ends run() without waiting for the handlers still pending; they are destroyed with io_,
    // which is why tls_ is declared before it.
    io_.stop();
  });
  thread_.join();
}

// What one connection throws (a TLS stream that cannot be made when memory
// runs out) ends that connection, never the server or the program.
void CatalogueServer::Impl::Run() {
  for (;;) {
    try {
      // Returns once Stop has stopped the context. After an exception the loop calls it again, and
      // the remaining handlers go on.
      io_.run();
      return;
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "jxhost: catalogue server: %s\n", failure.what());
    }
  }
}

// Keeps one accept pending per listener by calling itself again after each connection. `acceptor`
// is a member of Impl, so the reference outlives the handler.
void CatalogueServer::Impl::Accept(tcp::acceptor& acceptor, bool tls) {
  acceptor.async_accept([this, &acceptor, tls](beast::error_code ec, tcp::socket socket) {
    if (stopping_ || !acceptor.is_open()) return;
    if (!ec) {
      Admit(std::move(socket), tls);
      return Accept(acceptor, tls);
    }
    // Out of descriptors, or a connection reset before it was taken: the
    // listener tries again shortly.
    auto retry = std::make_shared<asio::steady_timer>(io_, kAcceptRetry);
    // The handler holds the timer itself, which would otherwise be destroyed, and so cancelled, on
    // leaving this function.
    retry->async_wait([this, &acceptor, tls, retry](beast::error_code) {
      if (!stopping_) Accept(acceptor, tls);
    });
  });
}

// Drops ended connections from the map while counting the live ones, so the cap is measured
// against what is open now.
void CatalogueServer::Impl::Admit(tcp::socket socket, bool tls) {
  int live = 0;
  std::shared_ptr<Connection> idle;
  for (auto it = connections_.begin(); it != connections_.end();) {
    auto connection = it->second.lock();
    if (!connection || connection->closed()) {
      it = connections_.erase(it);
      continue;
    }
    ++live;
    if (!idle && connection->waiting()) idle = connection;
    ++it;
  }
  beast::error_code ec;
  // With a cap of 64 and 64 live connections, the new one needs an idle one to give way; if all
  // are busy it is closed without a reply.
  if (live >= connection_cap) {
    if (!idle) {
      socket.close(ec);
      return;
    }
    // The longest-known idle connection makes room for the new one.
    idle->Close();
  }
  socket.set_option(tcp::no_delay(true), ec);
  std::shared_ptr<Connection> connection;
  if (tls) {
    using TlsStream = asio::ssl::stream<beast::tcp_stream>;
    auto session = std::make_shared<Session<TlsStream>>(
        this, TlsStream(beast::tcp_stream(std::move(socket)), tls_));
    session->Start();
    connection = session;
  } else {
    auto session =
        std::make_shared<Session<beast::tcp_stream>>(this, beast::tcp_stream(std::move(socket)));
    session->Start();
    connection = session;
  }
  // Stored as a weak pointer: once this function returns, only the session's own pending handlers
  // keep it alive.
  connections_[next_connection_++] = connection;
}

// Takes one refusal from the count. With a count of 2, two requests get the status and the third
// is served; -1 is left as it is. A failed exchange reloads `left`, so a count set meanwhile is
// respected.
int CatalogueServer::Impl::TakeErrorStatus() {
  int left = error_count;
  while (left != 0 && !error_count.compare_exchange_weak(left, left > 0 ? left - 1 : left)) {
  }
  return left != 0 ? error_status.load() : 0;
}

// On the first request for a name, a file of the right size left on disk is used again; one that
// is missing or of another size is generated. The contents are not compared.
bool CatalogueServer::Impl::EnsureFile(const std::string& name, const CatalogueFormat& format) {
  std::lock_guard<std::mutex> lock(files_mutex_);
  if (ready_files_.count(name)) return true;
  const std::string path = FilePath(name);
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  // The song's id is what stands before the last underscore of the resource name.
  std::string rid = name.substr(0, name.rfind('_'));
  if ((error || static_cast<std::int64_t>(size) != format.size) &&
      !AudioFileGenerator::Write(path, rid, format)) {
    return false;
  }
  ready_files_.insert(name);
  return true;
}

bool CatalogueServer::Impl::Describe(const std::string& name, std::int64_t& size,
                                     std::string& etag) {
  std::lock_guard<std::mutex> lock(files_mutex_);
  std::error_code error;
  size = static_cast<std::int64_t>(std::filesystem::file_size(FilePath(name), error));
  if (error) return false;
  // A name that was never changed gets version 0 here, and its ETag then carries no version part.
  const int version = versions_[name];
  // The tag is made of name and size, as in "name-1000"; after one change it also ends in "-v1",
  // so that a client can tell the versions apart.
  etag = "\"" + name + "-" + std::to_string(size) +
         (version > 0 ? "-v" + std::to_string(version) : "") + "\"";
  return true;
}

// Writes the new version beside the file and renames it over, so that the
// responses under way go on reading the old one.
void CatalogueServer::Impl::ChangeFile(const std::string& name) {
  std::lock_guard<std::mutex> lock(files_mutex_);
  const std::string path = FilePath(name);
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Every byte differs from the old version, so a client that joins pieces of both ends up with a
  // result that shows it.
  for (char& byte : bytes) byte = static_cast<char>(~byte);
  // The added bytes change the length as well as the content.
  bytes.append(4096, 'v');
  const std::string changed = path + ".changed";
  {
    // The inner block closes the stream, and so writes out its buffer, before the file is renamed.
    std::ofstream out(changed, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::error_code ignored;
  std::filesystem::rename(changed, path, ignored);
  ++versions_[name];
}

CatalogueServer::CatalogueServer(const SongCatalogue& catalogue, std::string files_folder,
                                 std::string certificate_folder)
    : impl_(std::make_unique<Impl>(catalogue, std::move(files_folder),
                                   std::move(certificate_folder))) {}

// Defined here because the unique_ptr needs the complete Impl to delete it.
CatalogueServer::~CatalogueServer() = default;

bool CatalogueServer::Start(std::string& error) { return impl_->Start(error); }
void CatalogueServer::Stop() { impl_->Stop(); }

std::string CatalogueServer::http_url() const {
  return impl_->Url("http", impl_->http_acceptor());
}
std::string CatalogueServer::https_url() const {
  return impl_->Url("https", impl_->https_acceptor());
}
std::string CatalogueServer::certificate_file() const {
  return impl_->certificate().certificate_path();
}
std::string CatalogueServer::FilePath(const std::string& resource_name) const {
  return impl_->FilePath(resource_name);
}

void CatalogueServer::SetSpeedLimit(std::int64_t bytes_per_second) {
  // A negative speed counts as 0, which means full speed.
  impl_->speed_limit = std::max<std::int64_t>(0, bytes_per_second);
}
void CatalogueServer::DropAtByte(std::int64_t offset) { impl_->drop_at = offset; }
void CatalogueServer::ChangeFileAtDrop(bool change) { impl_->change_at_drop = change; }
void CatalogueServer::SetShortBodyAt(std::int64_t offset) { impl_->short_at = offset; }
void CatalogueServer::AnswerWithStatus(int status, int count) {
  // The status is stored before the count, so that a request which sees the new count also finds
  // the new status.
  impl_->error_status = status;
  impl_->error_count = count;
}
void CatalogueServer::SetIgnoreRanges(bool ignore) { impl_->ignore_ranges = ignore; }
void CatalogueServer::SetIgnoreIfRange(bool ignore) { impl_->ignore_if_range = ignore; }
// Applies from the next deadline a connection sets; one that is already running keeps its old
// time.
void CatalogueServer::SetTimeouts(std::chrono::milliseconds idle, std::chrono::milliseconds read) {
  impl_->idle_timeout_ms = idle.count();
  impl_->read_timeout_ms = read.count();
}
// At least 1, since a cap of 0 would turn every connection away.
void CatalogueServer::SetConnectionCap(int cap) { impl_->connection_cap = std::max(1, cap); }

std::vector<std::string> CatalogueServer::SeenRanges() const {
  std::lock_guard<std::mutex> lock(impl_->seen_mutex);
  return impl_->seen_ranges;
}

}  // namespace modules
