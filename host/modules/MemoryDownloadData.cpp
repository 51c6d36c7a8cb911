/*
 * Simulates downloads in memory: tasks sit in named lists, and each Tick advances one of them by a
 * fixed step, without a transfer or a file written. QueueTask copies a song into the downloading
 * list as waiting; Tick starts the first waiting task, raises its progress and moves it to the
 * downloaded list at 100. Each list holds its tasks twice, as owners in `tasks` and as plain
 * pointers in the CSongListBase, and both must keep the same order because callers name tasks by
 * row. Changes are made first and announced through download_events afterwards, since observers
 * may call back in.
 */
#include "MemoryDownloadData.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "IDownloadDataObserver.h"
#include "JxLib/Diagnostics.h"
#include "datadef/PlaySongInfo.h"
#include "datadef/SongListBase.h"
#include "host/ConfigManager.h"
#include "jxlib/Path.h"
#include "os/OsServices.h"
#include "os/Time.h"
#include "TaskRules.h"

namespace modules {

namespace {

using task_rules::FolderKey;
using task_rules::IsSortKey;
using task_rules::RunsOrWaits;
using task_rules::SortsBefore;

// The list names serve both as keys of lists_ and as the list argument of the notifications.
constexpr const char* kDownloading = "正在下载";
constexpr const char* kDownloaded = "已下载";
constexpr const char* kFailed = "下载失败";
// An entry that GetSavePathHistory adds after the folders; SetSavePath refuses it as a folder.
constexpr const char* kClearHistory = "清除历史记录";
constexpr size_t kHistoryLimit = 5;
// Size given to a task whose song has no resource entry with a positive size for the wanted
// format.
constexpr std::int64_t kUnknownSize = 4 * 1024 * 1024;
// Percent added per tick. The tick that starts a task also advances it, so a new task takes five
// ticks: 20, 40, 60, 80, 100.
constexpr int kProgressStep = 20;
// Only shown on the running task; progress does not depend on it.
constexpr std::int64_t kSimulatedSpeed = 200 * 1024;
// Length assumed for the sizes of the resources this host makes up.
constexpr std::int64_t kDemoSongSeconds = 240;
constexpr const char* kWhere = "modules::MemoryDownloadData";

struct DemoFormat {
  int id;
  int kbps;
};
// The ids are the ones FormatForLevel returns for levels 0 to 3, so NewTask finds a size for those
// levels in a made-up resource set.
constexpr DemoFormat kDemoFormats[] = {{1, 96}, {2, 128}, {6, 320}, {8, 1000}};

using SongSet = std::set<CSongInfoBase*>;


// The value is not range-checked here; NewTask replaces a level outside 0 to 4 with 1.
int ConfiguredLevel() {
  int level = 1;
  AfxGetConfigManager()->GetConfigInt("downloadsetting", "downsongtype", level, 1);
  return level;
}

// A file name made from a song name: separators, reserved and control
// characters would let a song name point outside the save folder.
std::string SafeFileName(const std::string& name) {
  std::string safe;
  for (char c : name) {
    const bool reserved = std::string("/\\:*?\"<>|").find(c) != std::string::npos;
    // The cast matters where char is signed: bytes of multi-byte characters would be negative
    // there, count as below 0x20 and turn into underscores.
    safe += (reserved || static_cast<unsigned char>(c) < 0x20) ? '_' : c;
  }
  // Leading dots and spaces go, but only spaces are cut at the end: " ..a/b " has become " ..a_b "
  // by now and ends as "a_b". A name with nothing else in it, or an empty one, gets a fixed name.
  const size_t first = safe.find_first_not_of(" .");
  if (first == std::string::npos) return "未命名";
  const size_t last = safe.find_last_not_of(" ");
  return safe.substr(first, last - first + 1);
}

// NewTask corrects its level before calling, so the default case is reached only through
// GetFormatForLevel and GetRightFormat; it answers with the format of level 1.
int FormatForLevel(int level) {
  switch (level) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 6;
    case 3: return 8;
    // The video level: the MKV format.
    case 4: return 15;
    default:
      JxLib::DiagnosticAssert("level", kWhere);
      return 2;
  }
}


}  // namespace

MemoryDownloadData::MemoryDownloadData(std::string save_path)
    : save_path_(std::move(save_path)) {
  // Append uses the list object without creating it, so the three standard lists need theirs from
  // the start.
  for (const char* name : {kDownloading, kDownloaded, kFailed}) {
    lists_[name].list = std::make_unique<CSongListBase>(name);
  }
  if (!save_path_.empty()) history_.push_back(save_path_);
}

MemoryDownloadData::~MemoryDownloadData() = default;

// Observers may change the lists while they handle a message, so the
// active task is found again by its record after each notification.
void MemoryDownloadData::Tick() {
  if (stopped_) return;
  // At most one task is advanced per tick; the next waiting one starts only when none is in the
  // downloading state.
  CSongInfoBase* active = FirstInState(kDownStateDownloading);
  if (!active) {
    active = FirstInState(kDownStateWaiting);
    if (!active) {
      // Reached when the last running task was paused or removed rather than finished, so the
      // batch still gets its closing message.
      if (batch_running_) FinishBatch();
      return;
    }
    active->SetDownState(kDownStateDownloading);
    active->SetDownSpeed(kSimulatedSpeed);
    // Only the first task of a batch sets the start time; FinishBatch measures the elapsed seconds
    // from it.
    if (!batch_running_) {
      batch_running_ = true;
      batch_start_ = os::NowSeconds();
    }
    download_events::TaskStateChanged(kDownloading, RowOf(active));
    ReportCounts();
    // An observer may have removed the task, and `active` may then point to a deleted object.
    // RowOf compares addresses without reading through the pointer, so it must come before the
    // next use of `active`.
    if (RowOf(active) < 0) return;
  }

  const int progress = std::min(100, active->GetDownProgress() + kProgressStep);
  active->SetDownProgress(progress);
  download_events::TaskProgress(kDownloading, RowOf(active), progress, 0, 0);
  // Looked up again because the progress observers may have removed or shifted rows; Take needs
  // the present row.
  const int row = RowOf(active);
  if (progress < 100 || row < 0) return;

  std::unique_ptr<CSongInfoBase> done = Take(kDownloading, row);
  done->SetDownState(0);
  done->SetDownSpeed(0);
  done->SetFinishTime(JxLib::DateTime::FromTime(os::NowSeconds()));
  // Remembered by address for the message that closes the batch; whoever takes the task out of the
  // lists later must erase it here too.
  finished_.insert(done.get());
  Append(kDownloaded, std::move(done));
  download_events::TasksMoved(kDownloading, Rows{row}, kDownloaded, 0);
  // FinishBatch reports the counts itself, so each branch reports them once.
  if (IsDownloadIdle()) {
    FinishBatch();
  } else {
    ReportCounts();
  }
}

// The task goes straight to the downloaded list and is not added to finished_, so the closing
// message of a batch does not include it.
void MemoryDownloadData::AddFinishedTask(const CSongInfoBase& song, int level) {
  std::unique_ptr<CSongInfoBase> task = NewTask(song, level);
  task->SetDownState(0);
  task->SetDownProgress(100);
  task->SetFinishTime(JxLib::DateTime::FromTime(os::NowSeconds()));
  Append(kDownloaded, std::move(task));
  const int inserted_row = static_cast<int>(lists_[kDownloaded].tasks.size()) - 1;
  download_events::TaskInserted(kDownloaded, inserted_row, 1, "");
}

bool MemoryDownloadData::GetSongList(const std::string& list, CSongListBase*& out) {
  TaskList* found = Find(list);
  out = found ? found->list.get() : nullptr;
  return out != nullptr;
}

bool MemoryDownloadData::FindTask(const std::string& list, int row, CSongInfoBase*& task) {
  task = TaskAt(list, row);
  return task != nullptr;
}

// Keeps the order and the repeats of `rows` and skips rows out of range. False means an unknown
// list or no usable row.
bool MemoryDownloadData::GetSongsAt(const std::string& list, const Rows& rows, SongList& out,
                                    int kind) {
  out.clear();
  if (!Find(list)) return false;
  for (int row : rows) {
    if (CSongInfoBase* task = TaskAt(list, row)) out.push_back(task);
  }
  return !out.empty();
}

void MemoryDownloadData::ShowSongList(const std::string& list) {
  download_events::ShowList(list);
}

void MemoryDownloadData::SortSongList(const std::string& list, int key) {
  TaskList* found = Find(list);
  if (!found || !IsSortKey(key)) return;
  // Asked only after the list and key are accepted, since each call to Next changes the remembered
  // order.
  const HeaderSort::Order order = found->sort.Next(found->list.get(), key);
  // Tasks that compare equal keep their present order in both directions, because a descending
  // sort swaps the arguments instead of reversing the result.
  std::stable_sort(found->tasks.begin(), found->tasks.end(),
                   HeaderSort::Ordered(order, [key](const auto& a, const auto& b) {
                     return SortsBefore(*a, *b, key);
                   }));
  // The pointer vector is rebuilt from the sorted owners; otherwise one row would mean different
  // tasks in the two vectors.
  std::vector<CSongInfoBase*>& songs = found->list->GetSongInfoVector();
  songs.clear();
  for (const auto& task : found->tasks) songs.push_back(task.get());
  download_events::ListItemChanged(list, 0, 0);
}

// Both the id and the level must match, so a song downloaded at level 1 does not count as
// downloaded at level 2. A song without an id matches nothing.
bool MemoryDownloadData::IsSongDownloaded(CSongInfoBase* song, int level, CSongInfoBase*& task) {
  task = nullptr;
  if (!song || song->GetRid().empty()) return false;
  for (const auto& candidate : lists_[kDownloaded].tasks) {
    if (candidate->GetRid() == song->GetRid() && candidate->GetDownLevel() == level) {
      task = candidate.get();
      return true;
    }
  }
  return false;
}

// Matches as IsSongDownloaded does, but in the downloading list and whatever the state of the
// task. `row` is written only when the result is true.
bool MemoryDownloadData::IsSongQueued(CSongInfoBase* song, int level, int& row) {
  if (!song || song->GetRid().empty()) return false;
  const auto& tasks = lists_[kDownloading].tasks;
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (tasks[i]->GetRid() == song->GetRid() && tasks[i]->GetDownLevel() == level) {
      row = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

void MemoryDownloadData::SelectTask(CSongInfoBase* task, bool scroll) {
  std::string list;
  int row = -1;
  if (!Locate(task, list, row)) return;
  download_events::TasksSelect(list, Rows{row});
}

void MemoryDownloadData::SelectRows(const std::string& list, const Rows& rows, bool scroll) {
  if (!Find(list)) return;
  download_events::TasksSelect(list, ValidRows(list, rows));
}

void MemoryDownloadData::AddDownloadTasks(const SongList& songs, const Rows& positions,
                                          const std::string& source, bool list_request) {
  // The configured level is read once, so the whole request uses the same one.
  AddDownloadTasksWithLevels(songs, positions, std::vector<int>(songs.size(), ConfiguredLevel()),
                             source, list_request);
}

void MemoryDownloadData::AddDownloadTasksWithLevels(const SongList& songs, const Rows& positions,
                                                    const std::vector<int>& levels,
                                                    const std::string& source,
                                                    bool list_request) {
  if (levels.size() < songs.size()) {
    JxLib::DiagnosticAssert("levels", kWhere);
  }
  for (size_t i = 0; i < songs.size(); ++i) {
    if (!songs[i]) {
      JxLib::DiagnosticAssert("song", kWhere);
      continue;
    }
    // Songs beyond the end of `levels` get the configured level: with three songs and levels {2,
    // 0}, the third uses the setting. QueueTask works on a copy, so the caller's songs stay its
    // own.
    QueueTask(*songs[i], i < levels.size() ? levels[i] : ConfiguredLevel(), source);
  }
}

// Refuses every request: `out` is -1 and nothing is queued.
bool MemoryDownloadData::DownloadToPhone(const SongList& songs, int level,
                                         const std::string& source, int& out,
                                         const std::string& text) {
  out = -1;
  return false;
}

void MemoryDownloadData::StartTasks(const Rows& rows, const std::string& list) {
  if (list != kDownloading) return;
  // Progress is kept, so a task paused at 40 goes on at 60 once Tick picks it up again.
  SetStates(rows, {kDownStatePaused, kDownStateFailed}, kDownStateWaiting);
}

void MemoryDownloadData::Redownload(CSongInfoBase* task, bool has_source) {
  std::string list;
  int row = -1;
  if (!Locate(task, list, row)) return;
  RedownloadTasks(list, {row}, 0);
}

// In the downloading list this only restarts paused or failed tasks; from other lists new tasks
// are queued, with progress back at 0.
void MemoryDownloadData::RedownloadTasks(const std::string& list, const Rows& rows, int kind) {
  if (list == kDownloading) {
    StartTasks(rows, list);
    return;
  }
  const Rows valid = ValidRows(list, rows);
  std::vector<std::unique_ptr<CSongInfoBase>> copies;
  // Copied before anything is removed, because RemoveRows destroys the tasks and shifts the rows
  // behind them.
  for (int row : valid) copies.emplace_back(TaskAt(list, row)->Clone());
  // Failed tasks go back to the queue; finished ones stay in their list.
  if (list == kFailed) RemoveRows(list, valid);
  for (const auto& copy : copies) QueueTask(*copy, copy->GetDownLevel(), copy->GetLabel());
}

void MemoryDownloadData::RemoveTasks(const std::string& list, const Rows& rows) {
  RemoveRows(list, ValidRows(list, rows));
}

void MemoryDownloadData::PauseTasks(const Rows& rows) {
  // A paused task no longer counts as downloading, so the next tick starts the first waiting task
  // instead.
  SetStates(rows, {kDownStateDownloading, kDownStateWaiting}, kDownStatePaused);
}

void MemoryDownloadData::OpenTaskFolder(CSongInfoBase* task) {
  std::string list;
  int row = -1;
  // Locate finds the task by address alone, so the pointer is read only once a list is known to
  // hold it.
  if (!Locate(task, list, row) || !task->GetLocalRes()) return;
  os::Backend().OpenFolder(Dir::GetFilePath(task->GetLocalRes()->GetPath()));
}

void MemoryDownloadData::OpenRowFolder(const std::string& list, int row) {
  OpenTaskFolder(TaskAt(list, row));
}

void MemoryDownloadData::DeleteTasksWithFiles(const std::string& list, const Rows& rows,
                                              int kind) {
  const Rows valid = ValidRows(list, rows);
  RemoveRows(list, valid);
  // This host never wrote those files: a file at such a path is someone
  // else's, so it stays.
  if (!valid.empty()) {
    std::fprintf(stderr, "jxhost: removed %zu task(s) of %s; no file was deleted\n",
                 valid.size(), list.c_str());
  }
}

// Affects only tasks made afterwards; existing ones keep the path that NewTask gave them.
void MemoryDownloadData::SetSavePath(const std::string& folder) {
  if (folder.empty() || folder == kClearHistory) {
    JxLib::DiagnosticAssert("folder", kWhere);
    return;
  }
  save_path_ = folder;
  const std::string key = FolderKey(folder);
  // An entry with the same key is dropped before the insert, so a folder chosen again moves to the
  // front in its new spelling. With A B C D E, choosing C gives C A B D E, and choosing F gives F
  // A B C D.
  std::erase_if(history_, [&key](const std::string& entry) { return FolderKey(entry) == key; });
  history_.insert(history_.begin(), folder);
  if (history_.size() > kHistoryLimit) history_.resize(kHistoryLimit);
}

// The current save folder stays in use; only the list of earlier choices is emptied.
void MemoryDownloadData::ClearSavePathHistory() { history_.clear(); }

void MemoryDownloadData::GetSavePathHistory(std::vector<std::string>& out) {
  out = history_;
  out.push_back(kClearHistory);
}

int MemoryDownloadData::GetDownloadedRow(CSongInfoBase* song) {
  if (!song) return -1;
  const auto& tasks = lists_[kDownloaded].tasks;
  // The very object is looked for first, because the list can hold the same song at several
  // levels; only then does the first task with the same id count.
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (tasks[i].get() == song) return static_cast<int>(i);
  }
  if (song->GetRid().empty()) return -1;
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (tasks[i]->GetRid() == song->GetRid()) return static_cast<int>(i);
  }
  return -1;
}

// An empty downloading list is idle as well, since none_of is true for an empty range.
int MemoryDownloadData::IsDownloadIdle() {
  const auto& tasks = lists_[kDownloading].tasks;
  return std::none_of(tasks.begin(), tasks.end(), [](const auto& t) { return RunsOrWaits(*t); })
             ? 1
             : 0;
}

std::string MemoryDownloadData::GetSavePath() { return save_path_; }

// The reference host has no player.
void MemoryDownloadData::PlayTasks(const std::string& list, const Rows& rows) {}

int MemoryDownloadData::GetFormatForLevel(int level) { return FormatForLevel(level); }

void MemoryDownloadData::RequestSongListRes(const SongList& songs, int kind) {
  SongList answered;
  for (CSongInfoBase* song : songs) {
    if (!song) continue;
    // Without a catalogue, every song offers the four music formats at the
    // sizes of a four-minute song.
    if (!song->GetNetResSet()) {
      CNetResourceSet set;
      set.SetRid(song->GetRid());
      for (const DemoFormat& format : kDemoFormats) {
        // Kilobits per second become bytes per second, times the assumed length: 128 kbps gives
        // 16000 * 240 = 3840000 bytes. The largest entry, 1000 kbps, gives 30000000, well within
        // 32 bits.
        set.AddFormat(format.id,
                      static_cast<std::uint32_t>(format.kbps * 1000 / 8 * kDemoSongSeconds),
                      format.kbps);
      }
      song->SetNetResSet(&set);
    }
    // Songs that already had a resource set are answered too, with that set unchanged; null songs
    // are left out.
    answered.push_back(song);
  }
  if (answered.empty()) return;
  // The answer arrives later, as a looked-up answer would.
  download_events::SongResReady.Post(0, answered);
}

void MemoryDownloadData::RequestSongRes(CSongInfoBase* song, int kind) {
  RequestSongListRes({song}, kind);
}

int MemoryDownloadData::GetRightFormat(int level) { return GetFormatForLevel(level); }

void MemoryDownloadData::AdjustCheckedCount(const std::string& list, int delta) {
  int& count = checked_counts_[list];
  // Held at zero, so an unmatched uncheck cannot make later counts too low.
  count = std::max(0, count + delta);
}

void MemoryDownloadData::SetTaskSource(CSongInfoBase* task, const std::string& source) {
  std::string list;
  int row = -1;
  if (Locate(task, list, row)) task->SetLabel(source);
}

void MemoryDownloadData::HandleListCheck(const std::string& list, int row, bool checked) {
  CSongInfoBase* task = TaskAt(list, row);
  // A repeated message for the same state stops here; it would otherwise be counted twice.
  if (!task || task->IsChecked() == checked) return;
  task->SetChecked(checked);
  AdjustCheckedCount(list, checked ? 1 : -1);
}

// Selection lives in the list controls; the module keeps none.
void MemoryDownloadData::HandleListSelection(const std::string& list, const Rows& selected) {}

int MemoryDownloadData::checked_count(const std::string& list) const {
  auto it = checked_counts_.find(list);
  return it == checked_counts_.end() ? 0 : it->second;
}

// Creates the list if the name is new, and sends no notification. `task` must not be null, because
// Append reads through it.
CSongInfoBase* MemoryDownloadData::AppendTask(const std::string& list,
                                              std::unique_ptr<CSongInfoBase> task) {
  TaskList& target = lists_[list];
  if (!target.list) target.list = std::make_unique<CSongListBase>(list);
  CSongInfoBase* added = task.get();
  Append(list, std::move(task));
  return added;
}

// Hands ownership to the caller without a notification, or returns null for a bad list or row.
std::unique_ptr<CSongInfoBase> MemoryDownloadData::TakeTask(const std::string& list, int row) {
  if (!TaskAt(list, row)) return nullptr;
  std::unique_ptr<CSongInfoBase> task = Take(list, row);
  finished_.erase(task.get());
  return task;
}

// Destroys the list object and its tasks, so pointers obtained from GetSongList or FindTask for
// this list end here. An unknown name does nothing.
void MemoryDownloadData::DropList(const std::string& list) { lists_.erase(list); }

// Uses find because operator[] would add an entry without a list object under any unknown name.
MemoryDownloadData::TaskList* MemoryDownloadData::Find(const std::string& name) {
  auto it = lists_.find(name);
  return it == lists_.end() ? nullptr : &it->second;
}

const MemoryDownloadData::TaskList* MemoryDownloadData::Find(const std::string& name) const {
  auto it = lists_.find(name);
  return it == lists_.end() ? nullptr : &it->second;
}

CSongInfoBase* MemoryDownloadData::TaskAt(const std::string& list, int row) {
  TaskList* found = Find(list);
  if (!found || row < 0 || row >= static_cast<int>(found->tasks.size())) return nullptr;
  return found->tasks[row].get();
}

IDownloadData::Rows MemoryDownloadData::ValidRows(const std::string& list,
                                                  const Rows& rows) const {
  const TaskList* found = Find(list);
  Rows valid;
  if (!found) return valid;
  for (int row : rows) {
    if (row >= 0 && row < static_cast<int>(found->tasks.size())) valid.push_back(row);
  }
  // Ascending and without repeats, as RemoveRows needs: {3, 1, 1, 9} in a list of four tasks
  // becomes {1, 3}.
  std::sort(valid.begin(), valid.end());
  valid.erase(std::unique(valid.begin(), valid.end()), valid.end());
  return valid;
}

// The list object must exist already. The plain pointer is stored before the owner is moved from.
void MemoryDownloadData::Append(const std::string& list, std::unique_ptr<CSongInfoBase> task) {
  TaskList& target = lists_[list];
  task->SetParent(target.list.get());
  target.list->GetSongInfoVector().push_back(task.get());
  target.tasks.push_back(std::move(task));
}

// Does not check `row`; callers pass one from RowOf, TaskAt or ValidRows. Both vectors lose the
// same position, and the task leaves without a parent because it belongs to no list now.
std::unique_ptr<CSongInfoBase> MemoryDownloadData::Take(const std::string& list, int row) {
  TaskList& source = lists_[list];
  std::unique_ptr<CSongInfoBase> task = std::move(source.tasks[row]);
  source.tasks.erase(source.tasks.begin() + row);
  auto& songs = source.list->GetSongInfoVector();
  songs.erase(songs.begin() + row);
  task->SetParent(nullptr);
  return task;
}

std::string MemoryDownloadData::TaskFilePath(const std::string& name) const {
  return Dir::JoinPath(save_path_, SafeFileName(name) + ".mp3");
}

std::unique_ptr<CSongInfoBase> MemoryDownloadData::NewTask(const CSongInfoBase& song,
                                                           int level) const {
  if (level < 0 || level > 4) {
    JxLib::DiagnosticAssert("level", kWhere);
    level = 1;
  }
  auto task = std::make_unique<CPlaySongInfo>(song);
  // The copy may come from a song already in a list or from an earlier task, so parent, progress,
  // speed, check mark and finish time start afresh. The download state is left to the caller.
  task->SetParent(nullptr);
  task->SetDownLevel(level);
  task->SetDownProgress(0);
  task->SetDownSpeed(0);
  task->SetChecked(false);
  task->SetFinishTime(JxLib::DateTime());
  std::int64_t size = kUnknownSize;
  QualityFormatInfo info;
  const CNetResourceSet* resources = song.GetNetResSet();
  if (resources && resources->FindFormat(FormatForLevel(level), info) && info.size > 0) {
    size = info.size;
  }
  CLocalResource local;
  local.SetPath(TaskFilePath(song.GetSongName()));
  local.SetFileSize(size);
  local.SetFormat(kFormatMp3);
  task->SetLocalRes(&local);
  return task;
}

void MemoryDownloadData::QueueTask(const CSongInfoBase& song, int level,
                                   const std::string& source) {
  std::unique_ptr<CSongInfoBase> task = NewTask(song, level);
  task->SetDownState(kDownStateWaiting);
  // An empty source leaves the label of the new task as it is.
  if (!source.empty()) task->SetLabel(source);
  Append(kDownloading, std::move(task));
  // One more waiting task: counting every task again would make queueing a
  // batch quadratic. Counted before the observers hear of it, since they may
  // change states and count again.
  ++waiting_count_;
  const int inserted_row = static_cast<int>(lists_[kDownloading].tasks.size()) - 1;
  download_events::TaskInserted(kDownloading, inserted_row, 1, "");
  NotifyCounts();
}

// List order is queue order, so sorting the downloading list also changes which waiting task
// starts next.
CSongInfoBase* MemoryDownloadData::FirstInState(int state) {
  for (const auto& task : lists_[kDownloading].tasks) {
    if (task->GetDownState() == state) return task.get();
  }
  return nullptr;
}

// Searches the downloading list only and compares addresses, so it may be asked about a task that
// an observer has already deleted.
int MemoryDownloadData::RowOf(const CSongInfoBase* task) {
  const auto& tasks = lists_[kDownloading].tasks;
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (tasks[i].get() == task) return static_cast<int>(i);
  }
  return -1;
}

// Searches all lists by address; `list` and `row` stay untouched when nothing is found.
bool MemoryDownloadData::Locate(const CSongInfoBase* task, std::string& list, int& row) const {
  if (!task) return false;
  for (const auto& [name, entry] : lists_) {
    for (size_t i = 0; i < entry.tasks.size(); ++i) {
      if (entry.tasks[i].get() == task) {
        list = name;
        row = static_cast<int>(i);
        return true;
      }
    }
  }
  return false;
}

void MemoryDownloadData::RemoveRows(const std::string& list, const Rows& rows) {
  if (rows.empty()) return;
  // From the last row to the first, so the rows still to come do not shift: for {1, 3}, taking 1
  // first would leave the old row 3 at 2.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    std::unique_ptr<CSongInfoBase> task = Take(list, *it);
    // The task is destroyed at the end of this pass, and the closing message of the batch must not
    // carry its address.
    finished_.erase(task.get());
  }
  // The rows are those from before the removal, although the tasks are already gone when observers
  // hear of it.
  download_events::TasksDeleted(list, rows);
  if (list == kDownloading) ReportCounts();
}

void MemoryDownloadData::SetStates(const Rows& rows, const std::set<int>& from, int to) {
  Rows changed;
  for (int row : ValidRows(kDownloading, rows)) {
    CSongInfoBase& task = *lists_[kDownloading].tasks[row];
    if (!from.count(task.GetDownState())) continue;
    task.SetDownState(to);
    task.SetDownSpeed(0);
    changed.push_back(row);
  }
  if (changed.empty()) return;
  // Sent once after the loop; an observer called inside it could change the list and make the
  // checked rows stale.
  download_events::TasksStateChanged(kDownloading, changed);
  ReportCounts();
}

// Counts from scratch, so it suits any change of rows or states; QueueTask avoids the full pass by
// adding one.
void MemoryDownloadData::ReportCounts() {
  running_count_ = 0;
  waiting_count_ = 0;
  for (const auto& task : lists_[kDownloading].tasks) {
    if (task->GetDownState() == kDownStateDownloading) ++running_count_;
    if (task->GetDownState() == kDownStateWaiting) ++waiting_count_;
  }
  NotifyCounts();
}

void MemoryDownloadData::NotifyCounts() {
  download_events::DownloadingCountChanged(running_count_, waiting_count_);
}

void MemoryDownloadData::FinishBatch() {
  batch_running_ = false;
  const int elapsed = static_cast<int>(os::NowSeconds() - batch_start_);
  SongSet finished;
  // Empties finished_ before the message goes out, so tasks that finish later belong to the next
  // batch.
  finished.swap(finished_);
  download_events::AllTasksFinished(0, finished, SongSet(), elapsed);
  ReportCounts();
}

}  // namespace modules
