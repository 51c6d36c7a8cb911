/*
 * Keeps a connected flag, a folder and a set of selected songs, and tells observers when the flag
 * changes. The constructor restores the flag from the settings; afterwards Connect and Disconnect
 * change it, each storing it before notifying, so that an observer that asks back sees the new
 * state. RefreshPhoneState turns a vanished folder into a Disconnect.
 */
#include "SimpleAndroidMgr.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ObserverNotify.h"
#include "datadef/LocalResource.h"
#include "datadef/SongInfoBase.h"
#include "host/ConfigManager.h"

namespace modules {

namespace {

namespace fs = std::filesystem;

constexpr char kSection[] = "jxhost.phone";
constexpr char kPhoneObserver[] = "modandroidmgrobserver";
constexpr int kMsgStatusChanged = 2;
constexpr int kMsgDisconnect = 6;
constexpr int kMsgConnectChanged = 19;

// Adding and removing must build the same key, or erase would miss the entry. Two records of one
// file share a key and count once.
std::string SelectionKey(const CSongInfoBase& song) {
  const CLocalResource* file = song.GetLocalRes();
  if (file && !file->GetPath().empty()) return file->GetPath();
  return song.GetRid();
}

}  // namespace

SimpleAndroidMgr::SimpleAndroidMgr(IConfigManager& config, std::string default_folder)
    : config_(config) {
  config_.GetConfigString(kSection, "folder", folder_, default_folder);
  bool was_connected = false;
  config_.GetConfigBool(kSection, "connected", was_connected, false);
  // If the folder is gone, the phone starts disconnected; observers are not told and the stored
  // flag stays as it was.
  connected_ = was_connected && FolderIsThere();
}

SimpleAndroidMgr::~SimpleAndroidMgr() = default;

bool SimpleAndroidMgr::Connect() {
  if (connected_) return true;
  if (folder_.empty()) {
    std::fprintf(stderr, "jxhost: cannot connect the phone: it has no folder\n");
    return false;
  }
  std::error_code error;
  // The folder is checked first because create_directories also returns false for a folder that
  // already exists.
  if (!FolderIsThere() && !fs::create_directories(folder_, error)) {
    std::fprintf(stderr, "jxhost: cannot connect the phone: cannot make %s (%s)\n",
                 folder_.c_str(), error.message().c_str());
    return false;
  }
  connected_ = true;
  config_.SetConfigString(kSection, "folder", folder_, true);
  config_.SetConfigBool(kSection, "connected", true);
  Announce();
  return true;
}

void SimpleAndroidMgr::Disconnect() {
  if (!connected_) return;
  connected_ = false;
  selection_.clear();
  config_.SetConfigBool(kSection, "connected", false);
  // Goes out ahead of the general announcement, when the flag and the selection are already
  // cleared.
  Notify(kPhoneObserver, kMsgDisconnect);
  Announce();
}

int SimpleAndroidMgr::GetPhoneState() { return connected_ ? kConnected : kDisconnected; }

bool SimpleAndroidMgr::GetDeviceInfo(JxDeviceInfo& info) {
  if (!connected_) return false;
  info.device_flag = 1;
  info.name = "jxhost phone (" + folder_ + ")";
  return true;
}

// A phone whose folder went away has been unplugged.
void SimpleAndroidMgr::RefreshPhoneState(int value) {
  if (connected_ && !FolderIsThere()) Disconnect();
}

bool SimpleAndroidMgr::IsDeviceAttached() { return connected_; }

bool SimpleAndroidMgr::IsCheckMode() { return connected_; }

void SimpleAndroidMgr::AddCopySelection(const std::vector<CSongInfoBase*>& songs) {
  for (const CSongInfoBase* song : songs) {
    if (song) selection_.insert(SelectionKey(*song));
  }
}

void SimpleAndroidMgr::RemoveCopySelection(const std::vector<CSongInfoBase*>& songs) {
  for (const CSongInfoBase* song : songs) {
    if (song) selection_.erase(SelectionKey(*song));
  }
}

void SimpleAndroidMgr::ResetCopySelection() { selection_.clear(); }

void SimpleAndroidMgr::ReportSongs(const std::vector<CSongInfoBase*>& songs, bool flag) {
  if (flag) {
    AddCopySelection(songs);
  } else {
    RemoveCopySelection(songs);
  }
}

bool SimpleAndroidMgr::FolderIsThere() const {
  std::error_code error;
  // The overload with an error code makes an unreadable path count as missing instead of throwing.
  return !folder_.empty() && fs::is_directory(folder_, error);
}

void SimpleAndroidMgr::Announce() {
  // The state goes out as a number, then as a bool: after Connect, 1 and then true.
  Notify(kPhoneObserver, kMsgStatusChanged, {GetPhoneState()});
  Notify(kPhoneObserver, kMsgConnectChanged, {connected_});
}

}  // namespace modules
