// What one download dialog serves: the songs of a request, owned by the
// request, with their origin label, the MV flag and, for songs taken from a
// task list, that list and its rows. The channel makes it and moves it into
// the dialog, so the songs live exactly as long as the dialog does, however
// long the sender keeps its own records.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CSongInfoBase;

// What the dialogs title a request with an origin label: a pack.
inline constexpr const char* kPackDownloadTitle = "打包下载";

class DownloadRequest {
 public:
  using Songs = std::vector<std::unique_ptr<CSongInfoBase>>;

  DownloadRequest();
  DownloadRequest(Songs songs, std::string source, bool mv);
  DownloadRequest(DownloadRequest&&) noexcept;
  DownloadRequest& operator=(DownloadRequest&&) noexcept;
  DownloadRequest(const DownloadRequest&) = delete;
  DownloadRequest& operator=(const DownloadRequest&) = delete;
  ~DownloadRequest();

  // A request of copies of `songs`; null entries are left out.
  static DownloadRequest CopyOf(const std::vector<CSongInfoBase*>& songs, std::string source,
                                bool mv);

  // The songs came from the rows of a task list.
  void SetListRequest(std::string list, std::vector<int> rows);

  const std::vector<CSongInfoBase*>& songs() const { return songs_; }
  // Null for an empty request.
  CSongInfoBase* FirstSong() const { return songs_.empty() ? nullptr : songs_.front(); }
  const std::string& source() const { return source_; }
  bool is_mv() const { return mv_; }
  bool is_list_request() const { return list_request_; }
  const std::string& list_name() const { return list_name_; }
  const std::vector<int>& rows() const { return rows_; }

 private:
  Songs owned_;
  // The owned songs as the host's operations take them.
  std::vector<CSongInfoBase*> songs_;
  std::string source_;
  bool mv_ = false;
  bool list_request_ = false;
  std::string list_name_;
  std::vector<int> rows_;
};
