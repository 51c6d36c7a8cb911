// The badge on the navigation that shows how many tasks run or wait. One
// instance per process, made on first use.
#pragma once

#include "IDownloadDataObserver.h"

class CButtonUI;

class CDownloadingIcon : public IDownloadDataObserver {
 public:
  // The instance, registered with the message manager in force.
  static CDownloadingIcon& Instance();

  CDownloadingIcon(const CDownloadingIcon&) = delete;
  CDownloadingIcon& operator=(const CDownloadingIcon&) = delete;

  // IDownloadDataObserver:
  void OnTaskStateChanged(const std::string& list, int row) override;
  void OnDownloadingCountChanged(int running, int waiting) override;
  void OnAllTasksFinished(int kind, const SongSet& finished, const SongSet& failed,
                          int elapsed_seconds) override;

  // Unregisters before the module goes away (the host's services may be
  // gone by the time statics are destroyed).
  void Detach();

 private:
  friend class DownloadingIconTestApi;

  CDownloadingIcon() = default;
  ~CDownloadingIcon() override;
  // A host that replaced its services (a new main window, a new message
  // manager) gets the indicator registered anew, with its badge unknown.
  void EnsureRegistered();

  CButtonUI* badge = nullptr;
  bool registered_ = false;
};
