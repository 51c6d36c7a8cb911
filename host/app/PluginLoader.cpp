/*
 * Opens a shared library, resolves its entry and exit functions and keeps the channel that the
 * entry returns; a failed step leaves a message and unloads again.
 */
#include "PluginLoader.h"

#include <dlfcn.h>

#include "IChannel.h"

bool PluginLoader::Load() {
  library_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library_) {
    const char* reason = dlerror();
    error_ = "cannot load " + path_ + ": " + (reason ? reason : "unknown error");
    return false;
  }
  auto init = reinterpret_cast<IChannel* (*)()>(dlsym(library_, "JxDllInit"));
  exit_ = reinterpret_cast<void (*)()>(dlsym(library_, "JxDllExit"));
  if (!init || !exit_) {
    error_ = path_ + " does not export JxDllInit and JxDllExit";
    Unload();
    return false;
  }
  channel_ = init();
  if (!channel_) {
    error_ = "JxDllInit of " + path_ + " made no channel";
    Unload();
    return false;
  }
  return true;
}

void PluginLoader::Unload() {
  // The exit function lives in the library, so it has to run before dlclose, and it runs only if a
  // channel was made.
  if (channel_ && exit_) exit_();
  channel_ = nullptr;
  exit_ = nullptr;
  if (library_) dlclose(library_);
  library_ = nullptr;
}
