// Where jxhost keeps its configuration store and its logs: the store named
// on the command line or the per-user default, with the logs beside it. A
// folder that cannot be made never stops the host: the problem names the
// folder and the reason, and the store and the logs are kept in memory.
#pragma once

#include <string>

class CConfigStore;

class HostStorage {
 public:
  // The path that keeps a store in memory only.
  static constexpr char kMemoryPath[] = ":memory:";

  // Makes the folder of `requested_config` (the per-user default when empty).
  static HostStorage Prepare(const std::string& requested_config);

  // The folder for the logs: beside the store's file, or empty (in memory)
  // when the store lives in memory.
  static std::string LogFolderFor(const CConfigStore& store);

  // What to open the store on: kMemoryPath when its folder cannot be made.
  const std::string& config_path() const { return config_path_; }
  // Empty, or which folder could not be made and why.
  const std::string& problem() const { return problem_; }

 private:
  HostStorage(std::string config_path, std::string problem)
      : config_path_(std::move(config_path)), problem_(std::move(problem)) {}

  std::string config_path_;
  std::string problem_;
};
