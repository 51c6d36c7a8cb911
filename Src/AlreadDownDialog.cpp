/*
 * Finds a song's download state by trying each quality level in turn, first among finished
 * downloads and then in the queue, so a finished copy at one level outranks a queued one at
 * another.
 */
#include "AlreadDownDialog.h"

#include "HostAccess.h"
#include "datadef/SongInfoBase.h"
#include "datadef/SongListBase.h"

CAlreadDownDialog::CAlreadDownDialog() = default;
CAlreadDownDialog::~CAlreadDownDialog() = default;

int GetSongDownloadState(CSongInfoBase* song, CSongInfoBase*& task) {
  IDownloadData* download = host::Download();
  if (!download || !song) return 0;
  static constexpr int kLevels[] = {2, 1, 0, 3, 4, 5};
  for (int level : kLevels) {
    if (!download->IsSongDownloaded(song, level, task)) continue;
    // A task without a parent list, or no task at all, counts as a plain finished download (2).
    CSongListBase* holder = task ? task->GetParent() : nullptr;
    return (holder && holder->GetName() == names::kListFailed) ? 3 : 2;
  }
  for (int level : kLevels) {
    int row = -1;
    if (!download->IsSongQueued(song, level, row)) continue;
    download->FindTask(names::kListDownloading, row, task);
    return 1;
  }
  return 0;
}
