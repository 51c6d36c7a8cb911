/*
 * Runs HTTP downloads on one worker thread, which owns the transfers and their curl handles. Start
 * and Stop only queue commands under a mutex and wake the loop; the loop then takes commands,
 * starts due retries, lets curl move data, settles finished attempts and reports progress. Within
 * an attempt, the header callback decides through RangeReply whether the body is appended,
 * replaces the part file or is refused, and the body callback obeys that decision. Completed then
 * finishes the transfer, schedules a retry or fails it. Finish and Fail destroy the transfer, so
 * callers must not touch it afterwards.
 */
#include "TransferEngine.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "FileMover.h"
#include "RangeReply.h"

namespace modules {

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kConnectTimeoutSeconds = 10;
constexpr long kReceiveBuffer = 512 * 1024;
// Stdio collects up to 1 MiB before writing, so bytes counted in a transfer's length may not have
// reached the file yet.
constexpr size_t kFileBuffer = 1 << 20;
// Upper bound on one wait of the loop, in milliseconds; commands do not depend on it, as they wake
// the poll.
constexpr int kIdlePollMs = 100;

void InitCurlOnce() {
  // The flag is shared by all workers, so several engines in one process initialise curl once.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Errors that another attempt cannot mend.
bool IsPermanent(CURLcode result) {
  // These are bad addresses and certificate problems, which stay the same on a repeat. Whatever is
  // not listed goes through the retry count.
  switch (result) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
      return true;
    default:
      return false;
  }
}

// Header names are case-insensitive, so OnHeader compares them in lower case. The unsigned char
// parameter matters because tolower is undefined for negative values.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Also strips the CR LF that ends a header line, so a bare line end becomes empty, which OnHeader
// takes as the end of the headers.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

class TransferEngine::Worker {
 public:
  Worker(TransferOptions options, Listener listener)
      : options_(std::move(options)), listener_(std::move(listener)) {
    InitCurlOnce();
    multi_ = curl_multi_init();
    // The thread starts in the body, after the other members are constructed and multi_ is set,
    // because Run uses them at once.
    thread_ = std::thread([this] { Run(); });
  }

  ~Worker() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    // Cuts short a poll in progress, so that the join does not wait for the timeout.
    curl_multi_wakeup(multi_);
    thread_.join();
    // Run has removed its easy handles by the time the join returns, so the multi handle is empty
    // here.
    curl_multi_cleanup(multi_);
  }

  void Start(TransferRequest request) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // An id stopped earlier may be used again; without this, Emit would keep silencing its
      // events.
      stopped_.erase(request.id);
      commands_.push_back({std::move(request), PartFile::kKeep, false});
    }
    curl_multi_wakeup(multi_);
  }

  void Stop(std::uint64_t id, PartFile part) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Marking the id here rather than on the worker silences it at once. Emit holds the same
      // mutex while it calls the listener, so this waits for a call in progress and later events
      // are dropped.
      stopped_.insert(id);
      TransferRequest request;
      request.id = id;
      commands_.push_back({std::move(request), part, true});
    }
    curl_multi_wakeup(multi_);
  }

 private:
  struct Command {
    TransferRequest request;
    PartFile part;
    bool stop;
  };

  // Curl holds raw pointers to this object and its error buffer during an attempt, so it must stay
  // at one address; the map therefore holds it by unique_ptr.
  struct Transfer {
    TransferRequest request;
    Worker* worker = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::FILE* file = nullptr;
    // Lent to the stdio stream by setvbuf, so it must outlive the open file.
    std::vector<char> file_buffer;
    // The part file's length when this attempt began, and now.
    std::int64_t offset = 0;
    std::int64_t length = 0;
    // Makes the next attempt drop the part file and ask for the whole file; BeginAttempt clears it
    // once used.
    bool whole_only = false;
    bool write_failed = false;
    int retries = 0;
    // Set only while the transfer waits between attempts, when it has no curl handle.
    std::optional<Clock::time_point> retry_at;
    // The answer being read.
    long status = 0;
    std::string content_range;
    std::int64_t content_length = -1;
    std::string etag;
    // Empty until the headers of a final answer have been judged.
    std::optional<RangeReply> reply;
    std::int64_t total = -1;
    // Progress reporting.
    Clock::time_point last_report;
    // Length at the last progress report, or -1 before the first one.
    std::int64_t reported_length = -1;
    char error_buffer[CURL_ERROR_SIZE] = {};
  };

  enum class Ending { kNo, kYes };

  void Run();
  // At the end only stops are carried out.
  void TakeCommands(Ending ending);
  void StartDueRetries();
  bool BeginAttempt(Transfer& transfer);
  void EndAttempt(Transfer& transfer);
  void Completed(Transfer& transfer, CURLcode result);
  void RetryOrFail(Transfer& transfer, const std::string& message);
  void Finish(Transfer& transfer);
  void Fail(Transfer& transfer, TransferError error, const std::string& message);
  void ReportProgress();
  int NextTimeoutMs() const;
  void Emit(const TransferEvent& event);
  TransferEvent EventOf(const Transfer& transfer, TransferEvent::Kind kind) const;

  static size_t OnHeader(char* data, size_t size, size_t count, void* user);
  static size_t OnBody(char* data, size_t size, size_t count, void* user);
  bool HeadersDone(Transfer& transfer);

  const TransferOptions options_;
  const Listener listener_;
  CURLM* multi_ = nullptr;
  std::thread thread_;

  std::mutex mutex_;
  bool quit_ = false;
  std::vector<Command> commands_;
  // Ids whose events are suppressed, guarded by mutex_ because callers add to it and the worker
  // reads it.
  std::set<std::uint64_t> stopped_;

  // Worker thread only.
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
};

void TransferEngine::Worker::Run() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (quit_) break;
    }
    TakeCommands(Ending::kNo);
    StartDueRetries();
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      // Copied before Completed runs, because removing the easy handle invalidates the message.
      const CURLcode result = message->data.result;
      if (transfer) Completed(*transfer, result);
    }
    ReportProgress();
    curl_multi_poll(multi_, nullptr, 0, NextTimeoutMs(), nullptr);
  }
  // A removal asked for just before the end still takes its part file away.
  TakeCommands(Ending::kYes);
  // Transfers still active at the end are closed without an event and keep their part files.
  for (auto& [id, transfer] : transfers_) EndAttempt(*transfer);
  transfers_.clear();
}

void TransferEngine::Worker::TakeCommands(Ending ending) {
  std::vector<Command> commands;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The swap releases the lock before the commands run. Fail reaches Emit, which takes the same
    // mutex, so holding it here would deadlock.
    commands.swap(commands_);
  }
  for (Command& command : commands) {
    const std::uint64_t id = command.request.id;
    auto it = transfers_.find(id);
    if (command.stop) {
      // The transfer has already finished or failed, so its part file was moved or removed and
      // nothing is left to stop.
      if (it == transfers_.end()) continue;
      // The stream is closed before the unlink, so no buffered bytes are flushed to the path
      // afterwards.
      EndAttempt(*it->second);
      if (command.part == PartFile::kDelete) ::unlink(it->second->request.part_path.c_str());
      transfers_.erase(it);
      continue;
    }
    // A second Start for an id still in the map is dropped, and the running transfer continues
    // with its first request.
    if (it != transfers_.end() || ending == Ending::kYes) continue;
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(command.request);
    transfer->worker = this;
    Transfer& added = *transfer;
    transfers_[id] = std::move(transfer);
    if (!BeginAttempt(added)) Fail(added, TransferError::kFile, "cannot open the part file");
  }
}

void TransferEngine::Worker::StartDueRetries() {
  const Clock::time_point now = Clock::now();
  // Due transfers are collected first because Fail erases from the map, which would break the
  // iteration above.
  std::vector<Transfer*> due;
  for (auto& [id, transfer] : transfers_) {
    if (transfer->retry_at && *transfer->retry_at <= now) due.push_back(transfer.get());
  }
  for (Transfer* transfer : due) {
    transfer->retry_at.reset();
    if (!BeginAttempt(*transfer)) {
      Fail(*transfer, TransferError::kFile, "cannot open the part file");
    }
  }
}

// Opens the part file, decides where to resume and hands a new easy handle to curl. On false,
// whatever was opened stays in the transfer, and the caller's Fail releases it through EndAttempt.
bool TransferEngine::Worker::BeginAttempt(Transfer& transfer) {
  const TransferRequest& request = transfer.request;
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(request.part_path).parent_path(),
                                      ignored);
  // There is no O_TRUNC, since the bytes already there are what a resume builds on.
  const int fd = ::open(request.part_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  transfer.file = ::fdopen(fd, "r+b");
  if (!transfer.file) {
    ::close(fd);
    return false;
  }
  transfer.file_buffer.resize(kFileBuffer);
  std::setvbuf(transfer.file, transfer.file_buffer.data(), _IOFBF, kFileBuffer);
  struct stat info {};
  ::fstat(fd, &info);
  transfer.length = info.st_size;
  // Without a validator the part file's bytes may belong to another version.
  if (transfer.length > 0 && (transfer.whole_only || request.validator.empty())) {
    if (::ftruncate(fd, 0) != 0) return false;
    transfer.length = 0;
  }
  std::fseek(transfer.file, 0, SEEK_END);
  // With 4000 bytes kept, offset and length both start at 4000; length then grows with the body
  // while offset stays as the reference for this attempt.
  transfer.offset = transfer.length;
  transfer.whole_only = false;
  transfer.write_failed = false;
  transfer.status = 0;
  transfer.content_range.clear();
  transfer.content_length = -1;
  transfer.etag.clear();
  transfer.reply.reset();
  transfer.last_report = Clock::now();
  transfer.error_buffer[0] = '\0';

  CURL* easy = curl_easy_init();
  if (!easy) return false;
  transfer.easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps curl from using signals for timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Worker::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error_buffer);
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBuffer);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  // Together with the next option, this aborts an attempt that stays below one byte a second for
  // stall_seconds. There is no limit on total time, so a slow but moving download goes on.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options_.stall_seconds));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options_.ca_file.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options_.ca_file.c_str());
  if (transfer.offset > 0) {
    // An offset of 4000 gives "4000-", meaning from byte 4000 to the end. If-Range asks for that
    // part only if the validator still matches, and for the whole file otherwise.
    const std::string range = std::to_string(transfer.offset) + "-";
    curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
    // Curl copies option strings but not header lists, so the list stays in the transfer until
    // EndAttempt.
    transfer.headers =
        curl_slist_append(nullptr, ("If-Range: " + request.validator).c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
  }
  curl_multi_add_handle(multi_, easy);
  return true;
}

// May be called repeatedly, as when RetryOrFail gives up and calls Fail, because each pointer is
// cleared once released. The handle must leave the multi handle before it is cleaned up.
void TransferEngine::Worker::EndAttempt(Transfer& transfer) {
  if (transfer.easy) {
    curl_multi_remove_handle(multi_, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
  }
  if (transfer.headers) {
    curl_slist_free_all(transfer.headers);
    transfer.headers = nullptr;
  }
  if (transfer.file) {
    std::fclose(transfer.file);
    transfer.file = nullptr;
  }
}

// Receives one header line per call. Returning a count other than the one received makes curl
// abort the attempt.
size_t TransferEngine::Worker::OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  const std::string line(data, bytes);
  // A status line opens a new answer, so fields from a preceding one, such as an interim answer,
  // are cleared. "HTTP/1.1 206 Partial Content" yields 206, the number after the first space.
  if (line.rfind("HTTP/", 0) == 0) {
    long status = 0;
    const size_t space = line.find(' ');
    if (space != std::string::npos) status = std::strtol(line.c_str() + space + 1, nullptr, 10);
    transfer.status = status;
    transfer.content_range.clear();
    transfer.content_length = -1;
    transfer.etag.clear();
    return bytes;
  }
  if (Trim(line).empty()) {
    // Interim answers (100 Continue) are followed by the real one.
    if (transfer.status >= 100 && transfer.status < 200) return bytes;
    return transfer.worker->HeadersDone(transfer) ? bytes : 0;
  }
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return bytes;
  const std::string name = Lower(Trim(line.substr(0, colon)));
  const std::string value = Trim(line.substr(colon + 1));
  if (name == "content-range") transfer.content_range = value;
  if (name == "content-length") transfer.content_length = std::strtoll(value.c_str(), nullptr, 10);
  if (name == "etag") transfer.etag = value;
  return bytes;
}

// Decides what the body is for; false stops reading it.
bool TransferEngine::Worker::HeadersDone(Transfer& transfer) {
  // Only a resume has bytes that another version would not fit.
  const bool other_version = transfer.offset > 0 && !transfer.etag.empty() &&
                             transfer.etag != transfer.request.validator;
  // The verdict is stored because OnBody and Completed both act on it after this call returns.
  transfer.reply.emplace(transfer.offset, transfer.status, transfer.content_range,
                         transfer.content_length,
                         other_version ? RangeReply::Version::kOther : RangeReply::Version::kSame);
  switch (transfer.reply->action()) {
    case RangeReply::Action::kStartOver:
      if (transfer.length > 0) {
        // Flushing before the truncation keeps buffered bytes from being written into the emptied
        // file later.
        std::fflush(transfer.file);
        if (::ftruncate(::fileno(transfer.file), 0) != 0) {
          transfer.write_failed = true;
          return false;
        }
        std::fseek(transfer.file, 0, SEEK_SET);
        transfer.length = 0;
      }
      [[fallthrough]];
    case RangeReply::Action::kAppend:
      transfer.total = transfer.reply->total();
      // A retry then resumes against the version now being written, and events carry this
      // validator for the caller to keep.
      if (!transfer.etag.empty()) transfer.request.validator = transfer.etag;
      return true;
    case RangeReply::Action::kComplete:
      transfer.total = transfer.reply->total();
      // The part file already holds everything, so the body is refused. Curl reports that as an
      // error, which Completed overrides by looking at the reply first.
      return false;
    default:
      return false;
  }
}

size_t TransferEngine::Worker::OnBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer.write_failed) return 0;
  // Keeps the body of an error answer out of the part file.
  if (!transfer.reply || (transfer.reply->action() != RangeReply::Action::kAppend &&
                          transfer.reply->action() != RangeReply::Action::kStartOver)) {
    return 0;
  }
  if (std::fwrite(data, 1, bytes, transfer.file) != bytes) {
    transfer.write_failed = true;
    return 0;
  }
  transfer.length += static_cast<std::int64_t>(bytes);
  return bytes;
}

// Settles an ended attempt. The write failure and the reply are checked before curl's result,
// because a callback that refuses data makes curl report an error even where the refusal was
// intended.
void TransferEngine::Worker::Completed(Transfer& transfer, CURLcode result) {
  if (transfer.write_failed) {
    Fail(transfer, TransferError::kFile, "cannot write " + transfer.request.part_path);
    return;
  }
  const std::optional<RangeReply> reply = transfer.reply;
  if (reply && reply->action() == RangeReply::Action::kComplete) {
    Finish(transfer);
    return;
  }
  if (reply && reply->action() == RangeReply::Action::kRetryWhole) {
    transfer.whole_only = true;
    RetryOrFail(transfer, "the server's range did not fit the part file");
    return;
  }
  if (reply && reply->action() == RangeReply::Action::kFail) {
    const std::string message = "HTTP " + std::to_string(reply->status());
    if (reply->transient()) {
      RetryOrFail(transfer, message);
    } else {
      Fail(transfer, TransferError::kRefused, message);
    }
    return;
  }
  if (result == CURLE_OK && reply) {
    // A clean end is not enough when the size is known: 4200 bytes of an announced 5000 lead to a
    // retry. With an unknown total of -1 the check is skipped.
    if (transfer.total >= 0 && transfer.length != transfer.total) {
      RetryOrFail(transfer, "the file ended before its announced size");
      return;
    }
    Finish(transfer);
    return;
  }
  // Curl's detailed text is preferred when present. It is copied into a string because the buffer
  // dies with the transfer.
  const std::string message =
      transfer.error_buffer[0] ? transfer.error_buffer : curl_easy_strerror(result);
  if (IsPermanent(result)) {
    Fail(transfer, TransferError::kNetwork, message);
    return;
  }
  RetryOrFail(transfer, message);
}

// Closes the attempt, then either sets a time for the next one or fails the transfer once the
// retries are used up. The part file stays in place during the wait.
void TransferEngine::Worker::RetryOrFail(Transfer& transfer, const std::string& message) {
  // An attempt that moved the file on starts the count again.
  if (transfer.length > transfer.offset) transfer.retries = 0;
  EndAttempt(transfer);
  if (transfer.retries >= options_.retry_limit) {
    Fail(transfer, TransferError::kNetwork, message);
    return;
  }
  // With a 1000 ms base the delays are 1000, 2000 and 4000 ms for retries 0, 1 and 2. Capping the
  // shift at 16 stops the doubling when the retry limit is large.
  const int delay = options_.retry_delay_ms << std::min(transfer.retries, 16);
  ++transfer.retries;
  transfer.retry_at = Clock::now() + std::chrono::milliseconds(delay);
}

// Flush and sync come before the move, so the final name is given only after the data was written
// out. On failure at either step the transfer fails and its part file is removed.
void TransferEngine::Worker::Finish(Transfer& transfer) {
  // A full disk shows only when the buffered bytes are written.
  const bool synced =
      std::fflush(transfer.file) == 0 && ::fsync(::fileno(transfer.file)) == 0;
  EndAttempt(transfer);
  if (!synced) {
    Fail(transfer, TransferError::kFile, "cannot flush " + transfer.request.part_path);
    return;
  }
  const std::string path =
      FileMover::MoveWithoutOverwrite(transfer.request.part_path, transfer.request.final_path);
  if (path.empty()) {
    Fail(transfer, TransferError::kFile, "cannot move the file to " + transfer.request.final_path);
    return;
  }
  TransferEvent event = EventOf(transfer, TransferEvent::Kind::kFinished);
  event.path = path;
  // Copied first because erase destroys the transfer that holds it.
  const std::uint64_t id = transfer.request.id;
  Emit(event);
  transfers_.erase(id);
}

void TransferEngine::Worker::Fail(Transfer& transfer, TransferError error,
                                  const std::string& message) {
  // Needed before the unlink, and harmless when the caller has already ended the attempt.
  EndAttempt(transfer);
  ::unlink(transfer.request.part_path.c_str());
  TransferEvent event = EventOf(transfer, TransferEvent::Kind::kFailed);
  event.error = error;
  event.message = message;
  const std::uint64_t id = transfer.request.id;
  Emit(event);
  transfers_.erase(id);
}

void TransferEngine::Worker::ReportProgress() {
  const Clock::time_point now = Clock::now();
  const auto interval = std::chrono::milliseconds(options_.progress_interval_ms);
  for (auto& [id, transfer] : transfers_) {
    // Passes over transfers waiting for a retry, those whose headers are not yet judged, and those
    // reported too recently.
    if (!transfer->easy || !transfer->reply || now - transfer->last_report < interval) continue;
    if (transfer->length == transfer->reported_length) continue;
    const double seconds = std::chrono::duration<double>(now - transfer->last_report).count();
    // The first report measures from the resume offset, so bytes from an earlier run do not
    // inflate the speed. Growing from 1,000,000 to 1,500,000 bytes in 0.25 s gives 2,000,000 bytes
    // a second.
    const std::int64_t base = transfer->reported_length < 0 ? transfer->offset
                                                           : transfer->reported_length;
    // What a report shows is in the part file, so that a host killed after
    // it resumes from there; a write that fails ends the transfer.
    if (std::fflush(transfer->file) != 0) {
      // OnBody then refuses further data, and Completed turns the flag into a file error.
      transfer->write_failed = true;
      continue;
    }
    TransferEvent event = EventOf(*transfer, TransferEvent::Kind::kProgress);
    event.bytes_per_second =
        seconds > 0 ? static_cast<std::int64_t>((transfer->length - base) / seconds) : 0;
    transfer->last_report = now;
    transfer->reported_length = transfer->length;
    Emit(event);
  }
}

// Picks the shortest of the idle limit, the progress interval and the time to the nearest retry:
// 100 ms and 250 ms with a retry due in 40 ms give 40.
int TransferEngine::Worker::NextTimeoutMs() const {
  int timeout = std::min(kIdlePollMs, options_.progress_interval_ms);
  const Clock::time_point now = Clock::now();
  for (const auto& [id, transfer] : transfers_) {
    if (!transfer->retry_at) continue;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(*transfer->retry_at - now).count();
    timeout = std::min<int>(timeout, static_cast<int>(std::max<std::int64_t>(0, left)));
  }
  // A retry under a millisecond away rounds down to 0; the floor of 1 keeps the loop from
  // spinning.
  return std::max(timeout, 1);
}

// The listener runs with mutex_ held, so it must not call Start or Stop itself, which would
// deadlock, and a slow listener holds up callers of both.
void TransferEngine::Worker::Emit(const TransferEvent& event) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (stopped_.count(event.id)) return;
  listener_(event);
}

TransferEvent TransferEngine::Worker::EventOf(const Transfer& transfer,
                                              TransferEvent::Kind kind) const {
  TransferEvent event;
  event.kind = kind;
  event.id = transfer.request.id;
  event.received = transfer.length;
  event.total = transfer.total;
  event.validator = transfer.request.validator;
  return event;
}

TransferEngine::TransferEngine(TransferOptions options, Listener listener)
    : worker_(std::make_unique<Worker>(std::move(options), std::move(listener))) {}

TransferEngine::~TransferEngine() = default;

void TransferEngine::Start(TransferRequest request) { worker_->Start(std::move(request)); }

void TransferEngine::Stop(std::uint64_t id, PartFile part) { worker_->Stop(id, part); }

}  // namespace modules
