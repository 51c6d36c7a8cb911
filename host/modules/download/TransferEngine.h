// The download engine: libcurl's multi interface on one worker thread.
// Each transfer writes its part file and resumes it with a range and
// If-Range (the answer is judged by RangeReply); stalls are caught by a
// low-speed limit, failures that may pass (a dropped connection, a stall, a
// server error) are retried with a doubling delay, a finished file is
// checked against the announced size, flushed and moved to its name without
// overwriting. A transfer that fails for good or is stopped with
// PartFile::kDelete leaves no part file.
//
// Events are handed to the listener on the worker thread; the download
// module posts them to the UI loop. After Stop returns, the listener hears
// nothing more of that transfer, though events it already heard may still
// wait in the UI loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace modules {

struct TransferOptions {
  // The only certificate an HTTPS transfer trusts (the catalogue server's).
  std::string ca_file;
  // Seconds below one byte a second after which a transfer counts as stalled.
  int stall_seconds = 20;
  // Retries after the first attempt; a retry that moved bytes resets it.
  int retry_limit = 3;
  // Delay before the first retry, doubled for each further one.
  int retry_delay_ms = 1000;
  // Progress reports of one transfer come at most this often.
  int progress_interval_ms = 250;
};

struct TransferRequest {
  // Chosen by the caller, unique among the engine's transfers.
  std::uint64_t id = 0;
  std::string url;
  std::string part_path;
  std::string final_path;
  // The ETag of an earlier answer; without it a part file starts over.
  std::string validator;
};

enum class TransferError {
  kNone = 0,
  kNetwork = 1,  // connection, stall or short body, after the retries
  kRefused = 2,  // the server answered with an error status
  kFile = 3,     // the part file or the final file could not be written
};

struct TransferEvent {
  enum class Kind { kProgress, kFinished, kFailed };
  Kind kind = Kind::kProgress;
  std::uint64_t id = 0;
  std::int64_t received = 0;
  // The whole file's size, -1 while unknown.
  std::int64_t total = -1;
  std::int64_t bytes_per_second = 0;
  std::string validator;
  // kFinished: where the file now is.
  std::string path;
  TransferError error = TransferError::kNone;
  std::string message;
};

class TransferEngine {
 public:
  using Listener = std::function<void(const TransferEvent&)>;
  enum class PartFile { kKeep, kDelete };

  TransferEngine(TransferOptions options, Listener listener);
  TransferEngine(const TransferEngine&) = delete;
  TransferEngine& operator=(const TransferEngine&) = delete;
  // Stops every transfer, keeping its part file, and ends the worker.
  ~TransferEngine();

  void Start(TransferRequest request);
  void Stop(std::uint64_t id, PartFile part);

 private:
  class Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace modules
