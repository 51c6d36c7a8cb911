/*
 * Serves the catalogue's files over HTTP and HTTPS with blocking calls: one accept thread per
 * listener and one thread per connection. Start prepares the certificate, opens both listeners and
 * then starts the accept loops. Each accepted socket goes through Spawn to Serve, which reads
 * requests in turn and lets Respond choose the status and range and SendBody stream the bytes. The
 * test switches are atomics that the connection threads read as they work, so they can be set at
 * any time. Stop wakes and joins the accept threads first and the connections after them.
 */
#include "CatalogueServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>

#include "AudioFileGenerator.h"
#include "TestCertificate.h"

namespace modules {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr std::string_view kSongsPrefix = "/songs/";
constexpr std::int64_t kFullSpeedChunk = 256 * 1024;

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
  // The trailing %c converts only if text follows the second number, so a result of 2 means a
  // complete single range. "bytes=0-99" gives 2, while "bytes=0-99,200-299" gives 3 and is
  // refused.
  if (std::sscanf(header.c_str(), "bytes=%lld-%lld%c", &a, &b, &tail) == 2 && a >= 0 && b >= a) {
    first = a;
    last = b;
    return true;
  }
  // For "bytes=500-" the %c finds nothing and the result is 1. "bytes=500" gives 1 as well, hence
  // the look at the last character.
  if (std::sscanf(header.c_str(), "bytes=%lld-%c", &a, &tail) == 1 && a >= 0 &&
      header.back() == '-') {
    first = a;
    // Stands for an open end; Respond then keeps the last byte of the file.
    last = -1;
    return true;
  }
  return false;
}

}  // namespace

// Holds the sockets, threads and shared state. Three mutexes guard the recorded ranges, the
// connection list and the files; none is taken while another is held, which rules out a deadlock
// between them.
class CatalogueServer::Impl {
 public:
  Impl(const SongCatalogue& catalogue, std::string files_folder, std::string certificate_folder)
      : catalogue_(catalogue),
        files_folder_(std::move(files_folder)),
        certificate_folder_(std::move(certificate_folder)) {}
  ~Impl() { Stop(); }

  bool Start(std::string& error);
  void Stop();

  std::string Url(const char* scheme, const tcp::acceptor& acceptor) const {
    // Empty before Start has opened the listener and again after Stop has closed it, since there
    // is no port to name.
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

  std::atomic<std::int64_t> speed_limit{0};
  // Here and in short_at, -1 lies below every file offset and so switches the cut off.
  std::atomic<std::int64_t> drop_at{-1};
  std::atomic<bool> ignore_ranges{false};
  std::atomic<bool> ignore_if_range{false};
  std::atomic<bool> change_at_drop{false};
  std::atomic<std::int64_t> short_at{-1};
  std::atomic<int> error_status{0};
  // Requests still to be refused; a negative count does not run down.
  std::atomic<int> error_count{0};
  mutable std::mutex seen_mutex;
  std::vector<std::string> seen_ranges;

 private:
  struct Connection {
    std::thread thread;
    std::atomic<bool> done{false};
    // A copy of the descriptor number for Stop. The socket itself moves into the thread, which
    // closes it.
    int fd = -1;
  };

  bool Listen(tcp::acceptor& acceptor, std::string& error);
  void AcceptLoop(tcp::acceptor& acceptor, bool tls);
  void Spawn(tcp::socket socket, bool tls);
  void ReapFinished();
  template <class Stream>
  void Serve(Stream& stream);
  template <class Stream>
  bool Respond(Stream& stream, const http::request<http::empty_body>& request);
  template <class Stream>
  bool SendBody(Stream& stream, const std::string& name, std::int64_t first, std::int64_t last);
  // The status that the next request is answered with, 0 for none.
  int TakeErrorStatus();
  bool EnsureFile(const std::string& name, const CatalogueFormat& format);
  // The file's size and ETag as they are now.
  bool Describe(const std::string& name, std::int64_t& size, std::string& etag);
  void ChangeFile(const std::string& name);

  const SongCatalogue& catalogue_;
  const std::string files_folder_;
  const std::string certificate_folder_;
  TestCertificate certificate_;
  // Never run: every socket call here blocks in its own thread, and the sockets merely need a
  // context to belong to.
  asio::io_context io_;
  asio::ssl::context tls_{asio::ssl::context::tls_server};
  tcp::acceptor http_{io_};
  tcp::acceptor https_{io_};
  std::thread http_thread_;
  std::thread https_thread_;
  std::atomic<bool> stopping_{false};

  std::mutex connections_mutex_;
  std::list<std::unique_ptr<Connection>> connections_;

  std::mutex files_mutex_;
  // Names whose size has been checked since this object was made. A name listed here is not
  // compared with the catalogue again, otherwise EnsureFile would overwrite a version made by
  // ChangeFile, whose length differs.
  std::set<std::string> ready_files_;
  // How many times each file was changed.
  std::map<std::string, int> versions_;
};

bool CatalogueServer::Impl::Listen(tcp::acceptor& acceptor, std::string& error) {
  beast::error_code ec;
  // Port 0 lets the system choose a free port, which Url reads back from the acceptor.
  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  acceptor.open(endpoint.protocol(), ec);
  if (!ec) acceptor.bind(endpoint, ec);
  if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) error = "catalogue server cannot listen on 127.0.0.1: " + ec.message();
  return !ec;
}

bool CatalogueServer::Impl::Start(std::string& error) {
  if (!certificate_.Ensure(certificate_folder_, error)) return false;
  beast::error_code ec;
  tls_.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                   asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                   asio::ssl::context::no_tlsv1_1);
  tls_.use_certificate_chain_file(certificate_.certificate_path(), ec);
  if (!ec) tls_.use_private_key_file(certificate_.key_path(), asio::ssl::context::pem, ec);
  if (ec) {
    error = "catalogue server cannot load its certificate: " + ec.message();
    return false;
  }
  // Both listeners are open before either thread starts, so a failure here leaves no thread behind
  // and success means that both URLs are known.
  if (!Listen(http_, error) || !Listen(https_, error)) return false;
  // Reset before the threads start, as a loop that still saw true from an earlier Stop would end
  // at once.
  stopping_ = false;
  http_thread_ = std::thread([this] { AcceptLoop(http_, false); });
  https_thread_ = std::thread([this] { AcceptLoop(https_, true); });
  return true;
}

void CatalogueServer::Impl::Stop() {
  // The exchange lets one caller through; a later call, such as the destructor's after an explicit
  // Stop, returns here.
  if (stopping_.exchange(true)) return;
  // A listening socket shut down wakes the accept that waits on it.
  for (tcp::acceptor* acceptor : {&http_, &https_}) {
    if (acceptor->is_open()) ::shutdown(acceptor->native_handle(), SHUT_RDWR);
  }
  // Once both accept threads have ended nobody adds connections, so the list taken below is
  // complete, and the acceptors can be closed with no thread using them.
  if (http_thread_.joinable()) http_thread_.join();
  if (https_thread_.joinable()) https_thread_.join();
  beast::error_code ignored;
  http_.close(ignored);
  https_.close(ignored);
  std::list<std::unique_ptr<Connection>> connections;
  {
    std::lock_guard<std::mutex> lock(connections_mutex_);
    for (auto& connection : connections_) {
      if (!connection->done) ::shutdown(connection->fd, SHUT_RDWR);
    }
    connections.swap(connections_);
  }
  // Joined outside the lock, because each thread needs connections_mutex_ to mark itself done and
  // would otherwise wait for ever.
  for (auto& connection : connections) connection->thread.join();
}

void CatalogueServer::Impl::AcceptLoop(tcp::acceptor& acceptor, bool tls) {
  while (!stopping_) {
    tcp::socket socket(io_);
    beast::error_code ec;
    acceptor.accept(socket, ec);
    // Tested before the error, since Stop's shutdown is what usually makes accept return here. A
    // socket accepted at that moment is closed by its destructor.
    if (stopping_) return;
    if (ec) {
      // Out of descriptors or a connection reset before it was taken.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    socket.set_option(tcp::no_delay(true), ec);
    Spawn(std::move(socket), tls);
  }
}

void CatalogueServer::Impl::Spawn(tcp::socket socket, bool tls) {
  // Ended threads are collected whenever a new connection arrives, which keeps the list from
  // growing with every connection served.
  ReapFinished();
  auto connection = std::make_unique<Connection>();
  connection->fd = socket.native_handle();
  Connection* raw = connection.get();
  // Held until the thread is stored in its Connection. Without it a quick thread could be marked
  // done, and ReapFinished could take the entry, before there was a thread to join.
  std::lock_guard<std::mutex> lock(connections_mutex_);
  connections_.push_back(std::move(connection));
  raw->thread = std::thread([this, raw, tls, socket = std::move(socket)]() mutable {
    // Marked done while the socket is still open, so that Stop never shuts
    // down a descriptor that the system has handed out again.
    auto mark_done = [this, raw] {
      std::lock_guard<std::mutex> done_lock(connections_mutex_);
      raw->done = true;
    };
    if (tls) {
      asio::ssl::stream<tcp::socket> stream(std::move(socket), tls_);
      beast::error_code ec;
      stream.handshake(asio::ssl::stream_base::server, ec);
      // After a failed handshake there is nothing to serve, but the connection must still be
      // marked done so that it can be reaped.
      if (!ec) Serve(stream);
      mark_done();
    } else {
      Serve(socket);
      mark_done();
    }
  });
}

void CatalogueServer::Impl::ReapFinished() {
  std::list<std::unique_ptr<Connection>> finished;
  {
    std::lock_guard<std::mutex> lock(connections_mutex_);
    for (auto it = connections_.begin(); it != connections_.end();) {
      // Taken before the splice, which moves the node into the other list; stepping on from it
      // afterwards would walk that list.
      auto next = std::next(it);
      if ((*it)->done) finished.splice(finished.end(), connections_, it);
      it = next;
    }
  }
  for (auto& connection : finished) connection->thread.join();
}

template <class Stream>
void CatalogueServer::Impl::Serve(Stream& stream) {
  // Outlives the single request: a read may already pull in the start of the next one, which the
  // next pass needs.
  beast::flat_buffer buffer;
  while (!stopping_) {
    http::request<http::empty_body> request;
    beast::error_code ec;
    http::read(stream, buffer, request, ec);
    // False from Respond means that the response could not be completed. The client was promised
    // more bytes, so the connection has to close instead of carrying another response.
    if (ec || !Respond(stream, request) || !request.keep_alive()) break;
  }
  beast::error_code ignored;
  beast::get_lowest_layer(stream).shutdown(tcp::socket::shutdown_both, ignored);
}

template <class Stream>
bool CatalogueServer::Impl::Respond(Stream& stream,
                                    const http::request<http::empty_body>& request) {
  // Carries the header alone, with the length set by hand, so that SendBody can stream the body in
  // paced blocks.
  http::response<http::empty_body> response;
  response.version(request.version());
  response.keep_alive(request.keep_alive());
  response.set(http::field::server, "jxhost-catalogue");
  beast::error_code ec;
  // Sends a status without a body. True keeps the connection usable for the next request, even for
  // an error status.
  auto answer = [&](http::status status) {
    response.result(status);
    response.content_length(0);
    http::response_serializer<http::empty_body> serializer(response);
    http::write_header(stream, serializer, ec);
    return !ec;
  };

  const bool head = request.method() == http::verb::head;
  if (request.method() != http::verb::get && !head) return answer(http::status::method_not_allowed);
  const std::string target(request.target());
  CatalogueFormat format;
  const std::string name =
      target.rfind(kSongsPrefix, 0) == 0 ? target.substr(kSongsPrefix.size()) : "";
  if (!catalogue_.ParseResourceName(name, format)) return answer(http::status::not_found);
  if (!EnsureFile(name, format)) return answer(http::status::internal_server_error);

  const std::string range(request[http::field::range]);
  {
    std::lock_guard<std::mutex> lock(seen_mutex);
    // Recorded before the error switch is consulted, so refused requests are listed too; names
    // that are not in the catalogue are not.
    seen_ranges.push_back(range);
  }
  if (const int error = TakeErrorStatus()) {
    http::response<http::string_body> refusal(static_cast<http::status>(error),
                                              request.version(), "refused by the test switch\n");
    refusal.keep_alive(request.keep_alive());
    refusal.set(http::field::content_type, "text/plain");
    refusal.prepare_payload();
    http::write(stream, refusal, ec);
    return !ec;
  }
  std::int64_t size = 0;
  std::string etag;
  if (!Describe(name, size, etag)) return answer(http::status::internal_server_error);
  std::int64_t first = 0;
  std::int64_t last = size - 1;
  http::status status = http::status::ok;
  const std::string if_range(request[http::field::if_range]);
  std::int64_t asked_first = 0;
  std::int64_t asked_last = 0;
  // An If-Range that names another ETag makes the range be ignored: the client gets the whole file
  // with status 200, not a piece that does not fit what it holds.
  const bool same_version = if_range.empty() || if_range == etag || ignore_if_range;
  if (!range.empty() && !ignore_ranges && same_version &&
      ParseRange(range, asked_first, asked_last)) {
    if (asked_first >= size) {
      response.set(http::field::content_range, "bytes */" + std::to_string(size));
      return answer(http::status::range_not_satisfiable);
    }
    status = http::status::partial_content;
    first = asked_first;
    // An end beyond the file is cut back: "bytes=900-5000" of 1000 bytes becomes 900-999, a length
    // of 100.
    if (asked_last >= 0 && asked_last < last) last = asked_last;
    response.set(http::field::content_range, "bytes " + std::to_string(first) + "-" +
                                                 std::to_string(last) + "/" +
                                                 std::to_string(size));
  }
  response.result(status);
  response.set(http::field::content_type, ContentType(name));
  response.set(http::field::accept_ranges, "bytes");
  response.set(http::field::etag, etag);
  response.content_length(last - first + 1);
  http::response_serializer<http::empty_body> serializer(response);
  http::write_header(stream, serializer, ec);
  if (ec) return false;
  return head || SendBody(stream, name, first, last);
}

int CatalogueServer::Impl::TakeErrorStatus() {
  int left = error_count;
  // Takes one refusal atomically, so that parallel requests cannot share it; a failed exchange
  // reloads left. With a count of 2, the first request sees 2 and leaves 1, the second sees 1 and
  // leaves 0, and the third is served. A count of -1 is exchanged for itself.
  while (left != 0 && !error_count.compare_exchange_weak(left, left > 0 ? left - 1 : left)) {
  }
  return left != 0 ? error_status.load() : 0;
}

template <class Stream>
bool CatalogueServer::Impl::SendBody(Stream& stream, const std::string& name, std::int64_t first,
                                     std::int64_t last) {
  std::FILE* file = std::fopen(FilePath(name).c_str(), "rb");
  if (!file) return false;
  std::fseek(file, static_cast<long>(first), SEEK_SET);
  // The limit is read for every block, so that a change applies to the
  // responses under way.
  std::vector<char> block(kFullSpeedChunk);
  auto due = std::chrono::steady_clock::now();
  std::int64_t offset = first;
  bool whole = true;
  while (offset <= last && !stopping_) {
    const std::int64_t limit = speed_limit;
    // About a tenth of a second's worth, at least 1024 bytes: a limit of 50000 gives blocks of
    // 5000.
    const std::int64_t chunk =
        limit > 0 ? std::clamp<std::int64_t>(limit / 10, 1024, kFullSpeedChunk) : kFullSpeedChunk;
    std::int64_t count = std::min(chunk, last - offset + 1);
    const std::int64_t cut = short_at;
    // Shortens the block to end at the cut, then stops on the next pass. With a cut at 5000 and no
    // limit, the first pass sends bytes 0 to 4999 and the second finds a count of 0. A response
    // that starts beyond the cut is untouched.
    if (cut >= offset && cut <= last) {
      count = std::min(count, cut - offset);
      if (count == 0) {
        whole = false;
        break;
      }
    }
    std::int64_t drop = drop_at;
    if (drop >= offset && drop <= last) {
      count = std::min(count, drop - offset);
      // The exchange resets the switch, so that one response alone is dropped. Another response
      // that loses the race sends nothing in this pass and carries on in the next.
      if (count == 0 && drop_at.compare_exchange_strong(drop, -1)) {
        // The new version is in place before the client sees the drop.
        if (change_at_drop) ChangeFile(name);
        whole = false;
        break;
      }
    }
    if (std::fread(block.data(), 1, static_cast<size_t>(count), file) !=
        static_cast<size_t>(count)) {
      whole = false;
      break;
    }
    beast::error_code ec;
    asio::write(stream, asio::buffer(block.data(), static_cast<size_t>(count)), ec);
    if (ec) {
      whole = false;
      break;
    }
    offset += count;
    if (limit <= 0) continue;
    // Adds the block's share of time to the previous deadline, so small oversleeps do not add up:
    // 5000 bytes at 50000 per second add 100000 microseconds. A deadline more than a second old is
    // moved up, which bounds the burst after a stall.
    due = std::max(due, std::chrono::steady_clock::now() - std::chrono::seconds(1)) +
          std::chrono::microseconds(count * 1000000 / limit);
    std::this_thread::sleep_until(due);
  }
  std::fclose(file);
  // The second test catches a loop that ended early because the server is stopping.
  return whole && offset > last;
}

bool CatalogueServer::Impl::EnsureFile(const std::string& name, const CatalogueFormat& format) {
  // Held while the file is generated, so two requests for one name cannot write the same temporary
  // file; requests for other files wait as well.
  std::lock_guard<std::mutex> lock(files_mutex_);
  if (ready_files_.count(name)) return true;
  const std::string path = FilePath(name);
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  // Cuts at the last underscore, so a song id may contain underscores itself.
  std::string rid = name.substr(0, name.rfind('_'));
  // A file of the right size from an earlier run is reused without comparing its bytes.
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
  const int version = versions_[name];
  // The size and the change count both enter the tag: a file "x" of 1000 bytes has "x-1000", and
  // after one change "x-5096-v1".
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
  // Inverting makes every byte differ from the old version, so a file pieced together from both
  // shows at any position. The 4096 bytes appended change the length.
  for (char& byte : bytes) byte = static_cast<char>(~byte);
  bytes.append(4096, 'v');
  const std::string changed = path + ".changed";
  {
    std::ofstream out(changed, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::error_code ignored;
  std::filesystem::rename(changed, path, ignored);
  // Counted under the same lock as the rename, so Describe cannot pair the new size with the old
  // count.
  ++versions_[name];
}

CatalogueServer::CatalogueServer(const SongCatalogue& catalogue, std::string files_folder,
                                 std::string certificate_folder)
    : impl_(std::make_unique<Impl>(catalogue, std::move(files_folder),
                                   std::move(certificate_folder))) {}

// Defined here, where Impl is complete, as unique_ptr needs that to delete it; Impl's destructor
// stops the server.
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
  impl_->speed_limit = std::max<std::int64_t>(0, bytes_per_second);
}
void CatalogueServer::DropAtByte(std::int64_t offset) { impl_->drop_at = offset; }
void CatalogueServer::ChangeFileAtDrop(bool change) { impl_->change_at_drop = change; }
void CatalogueServer::SetShortBodyAt(std::int64_t offset) { impl_->short_at = offset; }
void CatalogueServer::AnswerWithStatus(int status, int count) {
  // Stored before the count, so a request that takes one of the new refusals does not find the
  // previous status.
  impl_->error_status = status;
  impl_->error_count = count;
}
void CatalogueServer::SetIgnoreRanges(bool ignore) { impl_->ignore_ranges = ignore; }
void CatalogueServer::SetIgnoreIfRange(bool ignore) { impl_->ignore_if_range = ignore; }

std::vector<std::string> CatalogueServer::SeenRanges() const {
  // The copy is made under the lock, as connection threads may be appending meanwhile.
  std::lock_guard<std::mutex> lock(impl_->seen_mutex);
  return impl_->seen_ranges;
}

}  // namespace modules
