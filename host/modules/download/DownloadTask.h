// A task record of the download module: the song as the lists show it, plus
// what the module needs to run and keep the task.
#pragma once

#include <cstdint>
#include <string>

#include "datadef/PlaySongInfo.h"

namespace modules {

class DownloadTask : public CPlaySongInfo {
 public:
  DownloadTask() = default;
  explicit DownloadTask(const CSongInfoBase& song) : CPlaySongInfo(song) {}

  std::int64_t store_id() const { return store_id_; }
  void set_store_id(std::int64_t id) { store_id_ = id; }
  // The catalogue file this task fetches ("" when the song has none).
  const std::string& resource() const { return resource_; }
  void set_resource(std::string resource) { resource_ = std::move(resource); }
  // The server's ETag for the part file's bytes.
  const std::string& validator() const { return validator_; }
  void set_validator(std::string validator) { validator_ = std::move(validator); }
  // The running transfer, 0 when none.
  std::uint64_t transfer_id() const { return transfer_id_; }
  void set_transfer_id(std::uint64_t id) { transfer_id_ = id; }
  std::int64_t finished_at() const { return finished_at_; }
  void set_finished_at(std::int64_t seconds) { finished_at_ = seconds; }

  std::string part_path() const { return GetLocalRes() ? GetLocalRes()->GetPath() + ".part" : ""; }

 private:
  std::int64_t store_id_ = 0;
  std::string resource_;
  std::string validator_;
  std::uint64_t transfer_id_ = 0;
  std::int64_t finished_at_ = 0;
};

}  // namespace modules
