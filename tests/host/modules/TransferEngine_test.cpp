// The transfer engine against the real catalogue server on 127.0.0.1: whole
// downloads, resumes and the answers to them, stalls, retries, names that
// are taken, and the part files that failed and stopped transfers leave.
#include "download/TransferEngine.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <vector>

#include "LoopbackDownloads.h"
#include "download/CatalogueServer.h"
#include "download/RangeReply.h"
#include "download/SongCatalogue.h"

namespace {

namespace fs = std::filesystem;
using modules::CatalogueServer;
using modules::RangeReply;
using modules::SongCatalogue;
using modules::TransferEngine;
using modules::TransferError;
using modules::TransferEvent;
using modules::TransferOptions;
using modules::TransferRequest;

// "后来" at 128 kbps: 480,000 bytes.
constexpr const char* kResource = "music_1002_2.mp3";

// RangeReply is judged without a network, from the offset and the answer's headers. A 206 may be
// appended when its range starts at the offset: with 400 bytes present, 400-999 fits, 0-999 would
// repeat 400 bytes, and 500-999 would leave a gap of 100. The total comes from Content-Range;
// where that ends in an asterisk, it is the offset plus the length, 400 + 600 = 1000.
TEST(RangeReplyTest, JudgesEachAnswerByTheOffsetItResumes) {
  using Action = RangeReply::Action;
  const struct {
    std::int64_t offset;
    long status;
    const char* content_range;
    std::int64_t content_length;
    Action action;
    std::int64_t total;
    // Rows that leave this out get kSame. kOther spoils a 206, whose bytes would be joined to
    // another version's, but not a 200, which brings the whole file.
    RangeReply::Version version = RangeReply::Version::kSame;
  } cases[] = {
      {0, 200, "", 1000, Action::kStartOver, 1000},
      {400, 200, "", 1000, Action::kStartOver, 1000},  // the range was ignored
      {400, 206, "bytes 400-999/1000", 600, Action::kAppend, 1000},
      {400, 206, "bytes 0-999/1000", 1000, Action::kRetryWhole, -1},
      {400, 206, "bytes 500-999/1000", 500, Action::kRetryWhole, -1},
      {400, 206, "", 600, Action::kRetryWhole, -1},
      {400, 206, "bytes 400-999/*", 600, Action::kAppend, 1000},
      // A server that ignored If-Range: the range is of another version.
      {400, 206, "bytes 400-999/1000", 600, Action::kRetryWhole, -1,
       RangeReply::Version::kOther},
      {0, 200, "", 1000, Action::kStartOver, 1000, RangeReply::Version::kOther},
      {1000, 416, "bytes */1000", 0, Action::kComplete, 1000},
      {1200, 416, "bytes */1000", 0, Action::kRetryWhole, -1},
      {0, 416, "bytes */0", 0, Action::kRetryWhole, -1},
      {1000, 416, "", 0, Action::kRetryWhole, -1},
      {0, 404, "", 10, Action::kFail, -1},
      {0, 503, "", 10, Action::kFail, -1},
  };
  // For a 416 the stated size decides: 1000 bytes present of 1000 means the file is complete,
  // while 1200 of 1000 means that the part cannot belong to it and the download begins again.
  // Without a stated size nothing can be concluded, so that is a whole retry too.
  for (const auto& c : cases) {
    const RangeReply reply(c.offset, c.status, c.content_range, c.content_length, c.version);
    EXPECT_EQ(reply.action(), c.action) << c.offset << " " << c.status << " " << c.content_range;
    // These two actions carry no usable total; the -1 in their rows is a filler and is not
    // compared.
    if (c.action != Action::kRetryWhole && c.action != Action::kFail) {
      EXPECT_EQ(reply.total(), c.total) << c.offset << " " << c.status;
    }
  }
  // A 503 can pass, so another attempt makes sense; a 404 is an answer that repeating does not
  // change.
  EXPECT_TRUE(RangeReply(0, 503, "", -1).transient());
  EXPECT_FALSE(RangeReply(0, 404, "", -1).transient());
}

// Collects the engine's events, which come on its worker thread.
class EventLog {
 public:
  // Runs on the worker thread while the test's thread waits, so the event is stored under the lock
  // before the waiters are woken to look again.
  void Add(const TransferEvent& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(event);
    changed_.notify_all();
  }
  // The finishing or failing event of `id`, waited for up to `timeout`.
  std::optional<TransferEvent> WaitForEnd(std::uint64_t id,
                                          std::chrono::seconds timeout = std::chrono::seconds(20)) {
    std::unique_lock<std::mutex> lock(mutex_);
    std::optional<TransferEvent> end;
    // The condition is tested before the first wait, so an event that came earlier is found, and a
    // timeout of zero is a plain look at the log. The loop runs to the end, so the last ending
    // event is the one returned; after a timeout the result is empty.
    changed_.wait_for(lock, timeout, [&] {
      for (const TransferEvent& event : events_) {
        if (event.id == id && event.kind != TransferEvent::Kind::kProgress) end = event;
      }
      return end.has_value();
    });
    return end;
  }
  bool WaitForBytes(std::uint64_t id, std::int64_t bytes) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] {
      for (const TransferEvent& event : events_) {
        // Compared with >= because progress is reported at intervals and can jump past the exact
        // number.
        if (event.id == id && event.received >= bytes) return true;
      }
      return false;
    });
  }
  std::vector<TransferEvent> events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  // Kept in order of arrival and never removed, so waiting depends on each transfer having its own
  // id. Guarded by mutex_.
  std::vector<TransferEvent> events_;
};

// Runs an engine against a real server, both working in a new temporary folder. A test makes a
// Request, may lay down a part file, starts the transfer and waits in log_ for the event that ends
// this id; then it compares the saved file with Served() and the ranges the server saw with those
// expected. options_ has to be changed before the first call of Engine(), which creates the
// engine.
class TransferEngineTest : public testing::Test {
 protected:
  TransferEngineTest() {
    // mkdtemp replaces the six X in place, so it needs the writable buffer of a string and not a
    // constant.
    std::string pattern = (fs::temp_directory_path() / "transfer-test-XXXXXX").string();
    folder_ = std::string(mkdtemp(pattern.data())) + "/";
    server_ = std::make_unique<CatalogueServer>(SongCatalogue::Shipped(), folder_ + "served/",
                                                folder_ + "certificate/");
    std::string error;
    EXPECT_TRUE(server_->Start(error)) << error;
    options_.ca_file = server_->certificate_file();
    // Short times keep the failure tests quick: a stall counts after one second and a retry
    // follows after 20 ms.
    options_.stall_seconds = 1;
    options_.retry_delay_ms = 20;
    options_.progress_interval_ms = 20;
  }
  ~TransferEngineTest() override {
    // The engine goes first, before the server it may still be talking to is stopped and the
    // folder it writes in is removed.
    engine_.reset();
    server_->Stop();
    fs::remove_all(folder_);
  }

  // Created on first use, so that a test can still change options_; an engine made in the
  // constructor would have been given the default ones. Later calls return the same engine.
  TransferEngine& Engine() {
    if (!engine_) {
      engine_ = std::make_unique<TransferEngine>(
          options_, [this](const TransferEvent& event) { log_.Add(event); });
    }
    return *engine_;
  }

  // Ids count up from 1 and are not reused, so WaitForEnd cannot pick up an earlier transfer's
  // ending. The paths are the same for each request, and tests that need others replace them.
  TransferRequest Request(const std::string& base_url, const std::string& resource = kResource) {
    TransferRequest request;
    request.id = ++last_id_;
    request.url = base_url + "songs/" + resource;
    request.final_path = folder_ + "saved/后来.mp3";
    request.part_path = request.final_path + ".part";
    return request;
  }

  // A whole download, for its validator.
  std::string Validator() {
    TransferRequest request = Request(server_->https_url());
    // Saved under its own name, so this download leaves nothing in the way of the transfer under
    // test.
    request.final_path = folder_ + "first.mp3";
    request.part_path = folder_ + "first.mp3.part";
    Engine().Start(request);
    std::optional<TransferEvent> end = log_.WaitForEnd(request.id);
    EXPECT_TRUE(end && end->kind == TransferEvent::Kind::kFinished);
    return end ? end->validator : "";
  }

  // The saved folder does not exist before the first download, so it has to be made before a part
  // file can be written there.
  void WritePart(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  std::string Served() { return LoopbackDownloads::ReadFile(server_->FilePath(kResource)); }

  std::string folder_;
  std::unique_ptr<CatalogueServer> server_;
  TransferOptions options_;
  EventLog log_;
  std::unique_ptr<TransferEngine> engine_;
  std::uint64_t last_id_ = 0;
};

TEST_F(TransferEngineTest, DownloadsAWholeFileOverHttpsAndHttp) {
  // Both rounds ask for the same final path. The first file is still there in the second, which is
  // therefore saved under another name, so the bytes are read from end->path.
  for (const std::string& url : {server_->https_url(), server_->http_url()}) {
    SCOPED_TRACE(url);
    const TransferRequest request = Request(url);
    Engine().Start(request);
    std::optional<TransferEvent> end = log_.WaitForEnd(request.id);
    ASSERT_TRUE(end);
    ASSERT_EQ(end->kind, TransferEvent::Kind::kFinished) << end->message;
    EXPECT_EQ(LoopbackDownloads::ReadFile(end->path), Served());
    EXPECT_EQ(end->received, 480000);
    EXPECT_EQ(end->total, 480000);
    EXPECT_FALSE(end->validator.empty());
    EXPECT_FALSE(fs::exists(request.part_path));
  }
  // An empty string stands for a request without a range: neither download had a part file to
  // continue.
  EXPECT_EQ(server_->SeenRanges(), (std::vector<std::string>{"", ""}));
}

TEST_F(TransferEngineTest, HttpsTrustsOnlyTheGivenCertificate) {
  // No such file is created, so the server's certificate has nothing to be verified against. This
  // has to come before Engine() is first called.
  options_.ca_file = folder_ + "none.pem";
  const TransferRequest request = Request(server_->https_url());
  Engine().Start(request);
  std::optional<TransferEvent> end = log_.WaitForEnd(request.id);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->kind, TransferEvent::Kind::kFailed) << "peer verification stays on";
  EXPECT_TRUE(server_->SeenRanges().empty()) << "no request went past the handshake";
}

TEST_F(TransferEngineTest, ADroppedConnectionIsRetriedFromTheByteItReached) {
  // Offsets begin at 0, so after 123456 bytes the next one wanted has offset 123456, which is the
  // number in the second request. Of the 480000 bytes, 356544 are then still to come.
  server_->DropAtByte(123456);
  const TransferRequest request = Request(server_->https_url());
  Engine().Start(request);
  std::optional<TransferEvent> end = log_.WaitForEnd(request.id);
  ASSERT_TRUE(end);
  ASSERT_EQ(end->kind, TransferEvent::Kind::kFinished) << end->message;
  EXPECT_EQ(server_->SeenRanges(), (std::vector<std::string>{"", "bytes=123456-"}));
  EXPECT_EQ(LoopbackDownloads::ReadFile(end->path), Served());
}

TEST_F(TransferEngineTest, AResumeAppendsOnlyWhatFitsThePartFile) {
  const std::string validator = Validator();
  const std::string served = Served();
  // The x bytes would show in the result if anything were appended to them. With another version's
  // validator the range is still asked for, but the server answers with the whole file; without a
  // validator nothing ties the part to a version, so no range is sent. The last part is 5 bytes
  // too long, so its range starts at 480005, past the end, and the file has to be loaded anew.
  const struct {
    const char* name;
    std::string part;
    std::string validator;
    bool ignore_ranges;
    const char* range_sent;
  } cases[] = {
      {"206 from the part's length", served.substr(0, 200000), validator, false, "bytes=200000-"},
      {"range ignored: start over", served.substr(0, 200000), validator, true, "bytes=200000-"},
      {"another version: 200", std::string(200000, 'x'), "\"old\"", false, "bytes=200000-"},
      {"no validator: no range", std::string(1000, 'x'), "", false, ""},
      {"416 with the whole file", served, validator, false, "bytes=480000-"},
      {"416 beyond the file", served + "extra", validator, false, "bytes=480005-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_->SetIgnoreRanges(c.ignore_ranges);
    TransferRequest request = Request(server_->https_url());
    request.validator = c.validator;
    // Left in place, the previous round's file would push this one to a numbered name, and the
    // check on end->path would fail.
    fs::remove(request.final_path);
    WritePart(request.part_path, c.part);
    // The download in Validator() and the earlier rounds have left entries in the list, and one
    // round can send more than one request. The range compared is therefore the first after this
    // mark.
    const size_t seen_before = server_->SeenRanges().size();
    Engine().Start(request);
    std::optional<TransferEvent> end = log_.WaitForEnd(request.id);
    ASSERT_TRUE(end);
    ASSERT_EQ(end->kind, TransferEvent::Kind::kFinished) << end->message;
    EXPECT_EQ(LoopbackDownloads::ReadFile(end->path), served);
    EXPECT_EQ(end->path, request.final_path);
    const std::vector<std::string> seen = server_->SeenRanges();
    ASSERT_GT(seen.size(), seen_before);
    EXPECT_EQ(seen[seen_before], c.range_sent);
  }
}

TEST_F(TransferEngineTest, AFinishedFileNeverOverwritesOne) {
  const TransferRequest first = Request(server_->https_url());
  WritePart(first.final_path, "mine");
  // The first numbered name is taken as well, so the search has to go on to (2) instead of giving
  // up after one step.
  WritePart(fs::path(first.final_path).replace_filename("后来 (1).mp3").string(), "mine too");
  Engine().Start(first);
  std::optional<TransferEvent> end = log_.WaitForEnd(first.id);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->path, folder_ + "saved/后来 (2).mp3");
  EXPECT_EQ(LoopbackDownloads::ReadFile(first.final_path), "mine");
  EXPECT_EQ(LoopbackDownloads::ReadFile(end->path), Served());
}

TEST_F(TransferEngineTest, ARefusalFailsAtOnceAndLeavesNoPartFile) {
  const TransferRequest request = Request(server_->https_url(), "music_1002_99.mp3");
  // The part file exists beforehand, so its absence afterwards shows that a refusal deletes it and
  // not merely that none was written.
  WritePart(request.part_path, "old bytes");
  Engine().Start(request);
  std::optional<TransferEvent> end = log_.WaitForEnd(request.id);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->kind, TransferEvent::Kind::kFailed);
  EXPECT_EQ(end->error, TransferError::kRefused);
  EXPECT_EQ(end->message, "HTTP 404");
  EXPECT_FALSE(fs::exists(request.part_path));
  EXPECT_FALSE(fs::exists(request.final_path));
}

TEST_F(TransferEngineTest, AStalledServerIsRetriedWithBackOffThenGivenUp) {
  // A listener that never answers: the connection opens, nothing comes.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port was left at 0, so the system picks a free one; getsockname reads it back for the URL.
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // There is no accept: the kernel completes connections into the backlog by itself, so the client
  // connects and then waits for an answer. A backlog of 8 has room for both attempts.
  ASSERT_EQ(::listen(listener, 8), 0);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  // One retry makes two attempts in all, after which the transfer has to fail as a network error.
  options_.retry_limit = 1;
  options_.retry_delay_ms = 100;

  const TransferRequest request =
      Request("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
  const auto start = std::chrono::steady_clock::now();
  Engine().Start(request);
  std::optional<TransferEvent> end = log_.WaitForEnd(request.id);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  ::close(listener);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->kind, TransferEvent::Kind::kFailed);
  EXPECT_EQ(end->error, TransferError::kNetwork);
  // Two stalls of a second each and the delay of 100 ms between them.
  EXPECT_GE(elapsed, std::chrono::milliseconds(2100));
  EXPECT_FALSE(fs::exists(request.part_path));
}

TEST_F(TransferEngineTest, StoppingKeepsOrDeletesThePartFile) {
  // Slowed down, the server is still sending when 20000 of the 480000 bytes have been logged, so
  // Stop meets a running transfer.
  server_->SetSpeedLimit(200000);
  for (auto part : {TransferEngine::PartFile::kKeep, TransferEngine::PartFile::kDelete}) {
    const TransferRequest request = Request(server_->https_url());
    Engine().Start(request);
    ASSERT_TRUE(log_.WaitForBytes(request.id, 20000));
    Engine().Stop(request.id, part);
    // Stopping is done once a transfer started after it has finished.
    server_->SetSpeedLimit(0);
    // Has paths of its own, so it cannot touch the part file that is checked afterwards.
    TransferRequest other = Request(server_->http_url());
    other.final_path = folder_ + "other.mp3";
    other.part_path = folder_ + "other.mp3.part";
    Engine().Start(other);
    ASSERT_TRUE(log_.WaitForEnd(other.id));
    // Slows the server again for the next round, which also has to be stopped midway.
    server_->SetSpeedLimit(200000);
    EXPECT_EQ(fs::exists(request.part_path), part == TransferEngine::PartFile::kKeep);
    EXPECT_FALSE(log_.WaitForEnd(request.id, std::chrono::seconds(0)))
        << "a stopped transfer reports nothing more";
    // Clears what this round left, the kept part file included, so the round with kDelete starts
    // without one.
    fs::remove(request.part_path);
    fs::remove(other.final_path);
  }
}

}  // namespace
