// Where jxhost keeps its stores and its logs: one data folder (named on the
// command line, the folder of a named settings store, or the per-user
// default) for the settings, the task and library stores and the logs. A
// folder that cannot be made never stops the host: the problem names the
// folder and the reason, and everything is kept in memory. A folder it
// makes is for its owner only (0700).
#pragma once

#include <string>

class HostStorage {
 public:
  // The path that keeps a store in memory only.
  static constexpr char kMemoryPath[] = ":memory:";

  // Makes the data folder: `data_folder`, else the folder of
  // `config_override`, else the per-user default. `config_override`
  // (optional) replaces the settings store's file; kMemoryPath without a
  // data folder keeps everything in memory.
  static HostStorage Prepare(const std::string& data_folder, const std::string& config_override);

  // Empty when everything is kept in memory.
  const std::string& data_folder() const { return data_folder_; }
  // What to open the settings store on.
  const std::string& config_path() const { return config_path_; }
  // Empty, or which folder could not be made and why.
  const std::string& problem() const { return problem_; }
  // The folder is jxhost's own (named with --data, or the default), not
  // merely the one a named settings store is in: its modes may be tightened.
  bool own_folder() const { return own_folder_; }

 private:
  HostStorage(std::string data_folder, std::string config_path, std::string problem,
              bool own_folder)
      : data_folder_(std::move(data_folder)),
        config_path_(std::move(config_path)),
        problem_(std::move(problem)),
        own_folder_(own_folder) {}

  // False with `problem` set (naming what `kept` in memory) when `folder`
  // cannot be made.
  static bool MakeFolder(const std::string& folder, const char* kept, std::string& problem);

  std::string data_folder_;
  std::string config_path_;
  std::string problem_;
  bool own_folder_ = false;
};
