// Loads the channel plug-in with dlopen and calls its two entries.
#pragma once

#include <string>

class IChannel;

class PluginLoader {
 public:
  explicit PluginLoader(std::string path) : path_(std::move(path)) {}
  PluginLoader(const PluginLoader&) = delete;
  PluginLoader& operator=(const PluginLoader&) = delete;
  ~PluginLoader() { Unload(); }

  // Opens the library and creates the channel; false with error() set.
  bool Load();
  // Destroys the channel and closes the library.
  void Unload();

  IChannel* channel() const { return channel_; }
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  void* library_ = nullptr;
  IChannel* channel_ = nullptr;
  void (*exit_)() = nullptr;
  std::string error_;
};
