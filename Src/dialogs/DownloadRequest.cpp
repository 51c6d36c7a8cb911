/*
 * Builds a request in two parallel forms: the owning list keeps the songs alive, and the raw list
 * is what callers read.
 */
#include "dialogs/DownloadRequest.h"

#include <utility>

#include "datadef/SongInfoBase.h"

DownloadRequest::DownloadRequest() = default;

DownloadRequest::DownloadRequest(Songs songs, std::string source, bool mv)
    : owned_(std::move(songs)), source_(std::move(source)), mv_(mv) {
  for (const auto& song : owned_) {
    // Null entries stay out of the raw list, so readers need no null test.
    if (song) songs_.push_back(song.get());
  }
}

// Moving the vectors leaves the songs where they are, so the raw pointers stay valid in the new
// request.
DownloadRequest::DownloadRequest(DownloadRequest&&) noexcept = default;
DownloadRequest& DownloadRequest::operator=(DownloadRequest&&) noexcept = default;
DownloadRequest::~DownloadRequest() = default;

DownloadRequest DownloadRequest::CopyOf(const std::vector<CSongInfoBase*>& songs,
                                        std::string source, bool mv) {
  Songs copies;
  for (const CSongInfoBase* song : songs) {
    if (song) copies.emplace_back(song->Clone());
  }
  return DownloadRequest(std::move(copies), std::move(source), mv);
}

void DownloadRequest::SetListRequest(std::string list, std::vector<int> rows) {
  list_request_ = true;
  list_name_ = std::move(list);
  rows_ = std::move(rows);
}
