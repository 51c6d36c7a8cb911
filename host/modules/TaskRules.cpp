/*
 * Answers questions about download tasks without keeping any state: the comparable form of a
 * folder, whether a task is active, and which of two tasks sorts first under a header's key.
 */
#include "TaskRules.h"

#include <tuple>

#include "datadef/SongInfoBase.h"
#include "jxlib/Path.h"

namespace modules::task_rules {

std::string FolderKey(const std::string& folder) {
  return Dir::ToNative(Dir::ConfirmDirectory(folder));
}

bool RunsOrWaits(const CSongInfoBase& task) {
  return task.GetDownState() == kDownStateDownloading ||
         task.GetDownState() == kDownStateWaiting;
}

bool IsSortKey(int key) {
  return key == 0 || key == 1 || key == 2 || key == 1000 || key == 1001 || key == 1003 ||
         key == 1006;
}

// Strictly less under every key: equal tasks compare false both ways, as std::sort requires. For
// descending order swap a and b, since negating the result would break that.
bool SortsBefore(const CSongInfoBase& a, const CSongInfoBase& b, int key) {
  auto size = [](const CSongInfoBase& s) {
    // A task without a local resource counts as size 0.
    return s.GetLocalRes() ? s.GetLocalRes()->GetFileSize() : 0;
  };
  auto finish = [](const CSongInfoBase& s) {
    const JxLib::DateTime& t = s.GetFinishTime();
    return std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second);
  };
  switch (key) {
    case 0: return a.GetSongName() < b.GetSongName();
    case 1: return a.GetArtist() < b.GetArtist();
    case 2: return a.GetAlbum() < b.GetAlbum();
    case 1000: return a.GetDownProgress() < b.GetDownProgress();
    case 1001: return a.GetDownSpeed() < b.GetDownSpeed();
    case 1003: return size(a) < size(b);
    // Takes key 1006, and also any key that IsSortKey refuses.
    default: return finish(a) < finish(b);
  }
}

}  // namespace modules::task_rules
