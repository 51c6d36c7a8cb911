// The loopback server of the song catalogue, inside jxhost: HTTP and HTTPS on
// 127.0.0.1 (ports chosen by the system), serving each catalogue file under
// /songs/<resource name> with ranges, If-Range and an ETag. It generates a
// file the first time it is asked for. One thread serves every connection;
// a connection idle or slow past its timeout is closed, and so is a new one
// beyond the cap when none of the others waits idle. A speed limit lets a person watch a
// download progress; tests can make it drop a connection at a given byte of
// a file, cut every body short, answer with an error status, change a file
// between two requests or ignore ranges or If-Range, and read which ranges it was asked
// for.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SongCatalogue.h"

namespace modules {

// The pace jxhost's own server sends at unless told otherwise: the catalogue's
// songs at 128 kbps (450-580 kB) then take about 4 s each, so that a person sees
// them progress.
inline constexpr std::int64_t kWatchablePace = 120000;

class CatalogueServer {
 public:
  // How long a connection may wait for its next request, and how long a
  // request or one block of a reply may take to go through.
  static constexpr std::chrono::milliseconds kIdleTimeout{30000};
  static constexpr std::chrono::milliseconds kReadTimeout{10000};
  // Connections served at once. At the cap a new connection takes the place
  // of one that waits idle, or is closed at once when every one is busy.
  static constexpr int kConnectionCap = 64;

  // Files are generated into `files_folder`; the TLS pair lives in
  // `certificate_folder`.
  CatalogueServer(const SongCatalogue& catalogue, std::string files_folder,
                  std::string certificate_folder);
  CatalogueServer(const CatalogueServer&) = delete;
  CatalogueServer& operator=(const CatalogueServer&) = delete;
  ~CatalogueServer();

  bool Start(std::string& error);
  // Closes the listeners and every open connection.
  void Stop();

  // "http://127.0.0.1:<port>/" and "https://127.0.0.1:<port>/".
  std::string http_url() const;
  std::string https_url() const;
  // The certificate a client must trust to reach the HTTPS side.
  std::string certificate_file() const;
  // Where the server keeps the file of a resource (generated on demand).
  std::string FilePath(const std::string& resource_name) const;

  // Bytes per second for each response; 0 serves at full speed.
  void SetSpeedLimit(std::int64_t bytes_per_second);
  // The next response that reaches `offset` of its file closes the
  // connection there; -1 cancels.
  void DropAtByte(std::int64_t offset);
  // A response cut by DropAtByte also replaces its file by another version
  // (other bytes, another length, another ETag), as a file changed on the
  // server between two requests.
  void ChangeFileAtDrop(bool change);
  // Every response that reaches `offset` of its file ends there, though it
  // announced more; -1 cancels.
  void SetShortBodyAt(std::int64_t offset);
  // The next `count` file requests (all of them for -1) are answered with
  // `status` and a short text; a count of 0 cancels.
  void AnswerWithStatus(int status, int count);
  void SetIgnoreRanges(bool ignore);
  // Ranges are served even when If-Range names another version.
  void SetIgnoreIfRange(bool ignore);
  // For tests: shorter timeouts and a smaller cap (the defaults above).
  void SetTimeouts(std::chrono::milliseconds idle, std::chrono::milliseconds read);
  void SetConnectionCap(int cap);
  // The Range header of every file request so far ("" for none).
  std::vector<std::string> SeenRanges() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace modules
