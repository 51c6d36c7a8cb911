/*
 * Keeps the lists of queued, finished and failed downloads and runs the queue through the transfer
 * engine. QueueTask stores a task and appends it, Schedule starts waiting tasks while there are
 * free slots, and the engine's events are posted to the UI loop, where OnTransferEvent updates the
 * task and frees its slot for the next. lists_ owns the tasks, while transfers_ and batch_ hold
 * plain pointers to them, so a task has to leave both before it is destroyed. Changes go to the
 * store as they happen, so that a later run can carry on from them.
 */
#include "DownloadModule.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "JxLib/Diagnostics.h"
#include "DownloadNotifier.h"
#include "FileMover.h"
#include "TaskFileName.h"
#include "host/ConfigManager.h"
#include "host/DataManager.h"
#include "host/HostModules.h"
#include "jxlib/JsonText.h"
#include "jxlib/Path.h"
#include "os/OsServices.h"
#include "os/Time.h"
#include "os/UiLoop.h"
#include "TaskRules.h"

namespace modules {

namespace {

using task_rules::FolderKey;
using task_rules::IsSortKey;
using task_rules::RunsOrWaits;
using task_rules::SortsBefore;

constexpr const char* kWhere = "modules::DownloadModule";
constexpr const char* kStoreFile = "downloads.db";
constexpr const char* kSettingSavePath = "savepath";
constexpr const char* kSettingHistory = "history";
constexpr const char* kSettingMaxTransfers = "maxtransfers";
constexpr size_t kHistoryLimit = 5;
// Bounds both the number set at run time and the one read back from the store.
constexpr int kMaxTransfersLimit = 16;
// OnTaskError codes; 4 is the daily limit, which this host has not.
constexpr int kErrorNoResource = 5;
constexpr int kPhoneConnected = 1;

const char* kDownloading = TaskLists::kDownloading;
const char* kDownloaded = TaskLists::kDownloaded;
const char* kFailed = TaskLists::kFailed;

// The level used when the caller names none; 1 is also the answer when nothing is configured.
int ConfiguredLevel() {
  int level = 1;
  AfxGetConfigManager()->GetConfigInt("downloadsetting", "downsongtype", level, 1);
  return level;
}

// Gives 0 for an extension without a local format.
int LocalFormatOf(const std::string& extension) {
  if (extension == ".mp3") return kFormatMp3;
  if (extension == ".wma") return kFormatWma;
  if (extension == ".ape") return kFormatApe;
  if (extension == ".m4a") return kFormatM4a;
  return 0;
}


// The error_code overload keeps a path that cannot be read from throwing; it counts as no file,
// and so does a folder.
bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The list and the row come from the caller, because a task does not know its own place. Speed and
// transfer id are left out, since they mean nothing once the transfer is over.
StoredTask ToStored(const DownloadTask& task, const std::string& list, int row) {
  StoredTask stored;
  stored.id = task.store_id();
  stored.list = list;
  stored.position = row;
  stored.rid = task.GetRid();
  stored.name = task.GetSongName();
  stored.artist = task.GetArtist();
  stored.album = task.GetAlbum();
  stored.charge = task.GetSongCharge();
  stored.cloud = task.IsCloudSong();
  stored.level = task.GetDownLevel();
  stored.state = task.GetDownState();
  stored.progress = task.GetDownProgress();
  if (const CLocalResource* local = task.GetLocalRes()) {
    stored.size = local->GetFileSize();
    stored.path = local->GetPath();
    stored.format = local->GetFormat();
  }
  stored.resource = task.resource();
  stored.validator = task.validator();
  stored.suffix = task.GetSuffixText();
  stored.label = task.GetLabel();
  stored.finished_at = task.finished_at();
  return stored;
}

// The reverse of ToStored, used once at the start for each stored record.
std::unique_ptr<DownloadTask> FromStored(const StoredTask& stored) {
  auto task = std::make_unique<DownloadTask>();
  task->set_store_id(stored.id);
  task->SetRid(stored.rid);
  task->SetSongName(stored.name);
  task->SetArtist(stored.artist);
  task->SetAlbum(stored.album);
  task->SetSongCharge(stored.charge);
  task->SetCloudSong(stored.cloud);
  task->SetDownLevel(stored.level);
  // A task that ran when the host stopped waits to run again.
  task->SetDownState(stored.state == kDownStateDownloading ? kDownStateWaiting : stored.state);
  // The value comes from a file on disk, so it is forced into the range that progress can have.
  task->SetDownProgress(std::clamp(stored.progress, 0, 100));
  CLocalResource local;
  local.SetPath(stored.path);
  local.SetFileSize(stored.size);
  local.SetFormat(stored.format);
  task->SetLocalRes(&local);
  task->set_resource(stored.resource);
  task->set_validator(stored.validator);
  task->SetSuffixText(stored.suffix);
  task->SetLabel(stored.label);
  task->set_finished_at(stored.finished_at);
  // 0 marks a task that has not finished; its finish time is left unset.
  if (stored.finished_at > 0) task->SetFinishTime(JxLib::DateTime::FromTime(stored.finished_at));
  return task;
}

}  // namespace

// Built on the thread of the UI loop, which the module looks up here and uses for all engine
// events. The catalogue is kept by reference and has to outlive the module. Settings and tasks are
// read before anything can start.
DownloadModule::DownloadModule(const SongCatalogue& catalogue, DownloadModuleOptions options)
    : catalogue_(catalogue),
      options_(std::move(options)),
      loop_(os::UiLoop::Current()),
      store_((std::filesystem::path(options_.data_folder) / kStoreFile).string()),
      save_path_(options_.save_folder),
      max_transfers_(std::max(1, options_.max_transfers)),
      alive_(std::make_shared<DownloadModule*>(this)) {
  if (!loop_) JxLib::DiagnosticAssert("UiLoop::Current()", kWhere);
  // Work posted to the loop can run after the module is gone. It holds only this weak pointer,
  // finds it expired and does nothing.
  std::weak_ptr<DownloadModule*> alive = alive_;
  os::UiLoop* loop = loop_;
  // The callback may come from any thread, so it touches no member: it copies the event and posts
  // it to the loop.
  engine_ = std::make_unique<TransferEngine>(options_.transfer,
                                             [loop, alive](const TransferEvent& event) {
    if (!loop) return;
    loop->PostTaskFromAnyThread([alive, event] {
      if (std::shared_ptr<DownloadModule*> self = alive.lock()) (*self)->OnTransferEvent(event);
    });
  });
  LoadSettings();
  Load();
  // Waiting tasks carry on once the host runs its loop.
  if (loop_) {
    loop_->PostTask([alive] {
      if (std::shared_ptr<DownloadModule*> self = alive.lock()) (*self)->Schedule();
    });
  }
}

DownloadModule::~DownloadModule() { Shutdown(); }

// A second call, as from the destructor, finds no engine and returns. alive_ goes first, so that
// events already posted are dropped. Running tasks are stored as waiting with their validator, so
// the next run starts them again.
void DownloadModule::Shutdown() {
  if (!engine_) return;
  alive_.reset();
  for (auto& [id, task] : transfers_) {
    task->SetDownState(kDownStateWaiting);
    task->SetDownSpeed(0);
    task->set_transfer_id(0);
    Save(*task);
  }
  // From here on no task has a transfer id, and the engine can be taken down without anyone
  // looking up its transfers.
  transfers_.clear();
  engine_.reset();
}

// Lowering the number stops nothing: with 4 running and a new limit of 2, the next task starts
// only when fewer than 2 are left. Raising it starts waiting tasks at once.
void DownloadModule::SetMaxTransfers(int count) {
  max_transfers_ = std::clamp(count, 1, kMaxTransfersLimit);
  store_.SetSetting(kSettingMaxTransfers, std::to_string(max_transfers_));
  Schedule();
}

// Stored values win over the options the module was built with; a missing one leaves the option in
// place.
void DownloadModule::LoadSettings() {
  if (auto saved = store_.GetSetting(kSettingSavePath); saved && !saved->empty()) {
    save_path_ = *saved;
  }
  if (auto saved = store_.GetSetting(kSettingHistory)) {
    // Parsing without exceptions: broken text gives a value that is not an array, which is
    // reported and then treated as an empty history.
    const nlohmann::json folders = nlohmann::json::parse(*saved, nullptr, false);
    if (!folders.is_array()) JxLib::DiagnosticAssert("stored save-folder history", kWhere);
    for (const nlohmann::json& folder : folders.is_array() ? folders : nlohmann::json::array()) {
      if (folder.is_string() && !folder.get<std::string>().empty()) history_.push_back(folder);
    }
  } else if (!save_path_.empty()) {
    // With no stored history, the list begins with the folder in use.
    history_.push_back(save_path_);
  }
  if (auto saved = store_.GetSetting(kSettingMaxTransfers)) {
    // atoi gives 0 for text that is no number, and the clamp turns that into 1.
    max_transfers_ = std::clamp(std::atoi(saved->c_str()), 1, kMaxTransfersLimit);
  }
}

void DownloadModule::SaveHistory() {
  store_.SetSetting(kSettingHistory, DumpJson(nlohmann::json(history_)));
  store_.SetSetting(kSettingSavePath, save_path_);
}

// Appends the tasks in the order the store returns them. A record of an unknown list is skipped,
// but not removed from the store.
void DownloadModule::Load() {
  for (const StoredTask& stored : store_.Load()) {
    if (!lists_.Has(stored.list)) {
      JxLib::DiagnosticAssert("stored task list", kWhere);
      continue;
    }
    lists_.Append(stored.list, FromStored(stored));
  }
}

// Writes a task with its current list and row. A task that is in no list is ignored, so it has to
// be appended before it is saved.
void DownloadModule::Save(const DownloadTask& task) {
  std::string list;
  int row = -1;
  if (!lists_.Locate(&task, list, row)) return;
  store_.Update(ToStored(task, list, row));
}

// Writes only the order of a list. Needed after a removal, a move or a sort, because those shift
// the rows of other tasks too.
void DownloadModule::SaveRows(const std::string& list) {
  std::vector<std::int64_t> ids;
  for (const auto& task : lists_.Tasks(list)) ids.push_back(task->store_id());
  store_.SetRows(list, ids);
}

bool DownloadModule::GetSongList(const std::string& list, CSongListBase*& out) {
  out = lists_.List(list);
  return out != nullptr;
}

bool DownloadModule::FindTask(const std::string& list, int row, CSongInfoBase*& task) {
  task = lists_.At(list, row);
  return task != nullptr;
}

// Rows that do not exist are skipped, and false means that none was found. The pointers stay owned
// by lists_.
bool DownloadModule::GetSongsAt(const std::string& list, const Rows& rows, SongList& out,
                                int kind) {
  out.clear();
  if (!lists_.Has(list)) return false;
  for (int row : rows) {
    if (DownloadTask* task = lists_.At(list, row)) out.push_back(task);
  }
  return !out.empty();
}

void DownloadModule::ShowSongList(const std::string& list) { DownloadNotifier::ShowList(list); }

// sorts_ remembers the order of each list, and Next works out the one to apply from it and the
// key. Sorting the queue also changes which task is started next, because Schedule takes the first
// waiting row.
void DownloadModule::SortSongList(const std::string& list, int key) {
  if (!lists_.Has(list) || !IsSortKey(key)) return;
  const HeaderSort::Order order = sorts_[list].Next(lists_.List(list), key);
  lists_.Sort(list, HeaderSort::Ordered(order, [key](const CSongInfoBase& a,
                                                     const CSongInfoBase& b) {
                return SortsBefore(a, b, key);
              }));
  SaveRows(list);
  DownloadNotifier::ListItemChanged(list);
}

// Looks for the same song at the same level; another level of it does not count. A failed task is
// also a match, and the caller gets it in `task`.
bool DownloadModule::IsSongDownloaded(CSongInfoBase* song, int level, CSongInfoBase*& task) {
  task = nullptr;
  if (!song || song->GetRid().empty()) return false;
  // The loop goes over these two constants themselves, so comparing `list` by pointer further down
  // is enough.
  for (const char* list : {kDownloaded, kFailed}) {
    for (const auto& candidate : lists_.Tasks(list)) {
      if (candidate->GetRid() != song->GetRid() || candidate->GetDownLevel() != level) continue;
      // A file that was deleted outside the host is no longer downloaded.
      if (list == kDownloaded && !FileExists(candidate->GetLocalRes()->GetPath())) continue;
      task = candidate.get();
      return true;
    }
  }
  return false;
}

// `row` is written only when the song is found.
bool DownloadModule::IsSongQueued(CSongInfoBase* song, int level, int& row) {
  if (!song || song->GetRid().empty()) return false;
  const auto& tasks = lists_.Tasks(kDownloading);
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (tasks[i]->GetRid() == song->GetRid() && tasks[i]->GetDownLevel() == level) {
      row = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

void DownloadModule::SelectTask(CSongInfoBase* task, bool scroll) {
  std::string list;
  int row = -1;
  if (!lists_.Locate(task, list, row)) return;
  DownloadNotifier::TasksSelect(list, {row});
}

void DownloadModule::SelectRows(const std::string& list, const Rows& rows, bool scroll) {
  if (!lists_.Has(list)) return;
  DownloadNotifier::TasksSelect(list, lists_.ValidRows(list, rows));
}

// Gives every song the configured level and leaves the rest to AddDownloadTasksWithLevels.
void DownloadModule::AddDownloadTasks(const SongList& songs, const Rows& positions,
                                      const std::string& source, bool list_request) {
  AddDownloadTasksWithLevels(songs, positions, std::vector<int>(songs.size(), ConfiguredLevel()),
                             source, list_request);
}

// Queues all songs first and starts transfers only afterwards, so that the counts are reported
// once for the whole request. A song without a level of its own gets the configured one.
void DownloadModule::AddDownloadTasksWithLevels(const SongList& songs, const Rows& positions,
                                                const std::vector<int>& levels,
                                                const std::string& source, bool list_request) {
  if (levels.size() < songs.size()) JxLib::DiagnosticAssert("levels", kWhere);
  bool added = false;
  // One transaction for all the inserts, instead of one for each song.
  store_.InTransaction([&] {
    for (size_t i = 0; i < songs.size(); ++i) {
      if (!songs[i]) {
        JxLib::DiagnosticAssert("song", kWhere);
        continue;
      }
      const int level = i < levels.size() ? levels[i] : ConfiguredLevel();
      // QueueTask stands on the left of the "or", so it runs for every song, even when one was
      // added before.
      added = QueueTask(*songs[i], level, source, save_path_) != nullptr || added;
    }
  });
  if (!added) return;
  Schedule();
  ReportCounts();
}

// Queues the songs like any other download, only with the phone's folder as the target. `out` is
// the number queued, or -1 when the phone is not connected, no folder is set or nothing was added.
bool DownloadModule::DownloadToPhone(const SongList& songs, int level, const std::string& source,
                                     int& out, const std::string& text) {
  out = -1;
  auto* phone = GetDataAs<IAndroidMgrData>("modandroidmgr");
  if (options_.phone_folder.empty() || !phone || phone->GetPhoneState() != kPhoneConnected) {
    return false;
  }
  int added = 0;
  store_.InTransaction([&] {
    for (CSongInfoBase* song : songs) {
      if (song && QueueTask(*song, level, source, options_.phone_folder)) ++added;
    }
  });
  if (added == 0) return false;
  out = added;
  Schedule();
  ReportCounts();
  return true;
}

// Makes a waiting task from a copy of the song, stores it and appends it to the queue; the
// returned pointer is owned by lists_. It starts nothing, so the caller has to call Schedule. A
// song the catalogue does not offer is queued all the same, without a resource, and fails when its
// turn comes.
DownloadTask* DownloadModule::QueueTask(const CSongInfoBase& song, int level,
                                        const std::string& source, const std::string& folder) {
  if (level < 0 || level > 4) {
    JxLib::DiagnosticAssert("level", kWhere);
    level = 1;
  }
  // The song may itself be a task, as in RedownloadTasks, so the state, progress, speed, check
  // mark and finish time it brings along are reset below.
  auto task = std::make_unique<DownloadTask>(song);
  task->SetParent(nullptr);
  task->SetDownLevel(level);
  task->SetDownState(kDownStateWaiting);
  task->SetDownProgress(0);
  task->SetDownSpeed(0);
  task->SetChecked(false);
  task->SetFinishTime(JxLib::DateTime());
  if (!source.empty()) task->SetLabel(source);

  CatalogueFormat format;
  const CatalogueSong* entry = catalogue_.Find(song.GetRid());
  const bool offered = entry && catalogue_.ChooseFormat(*entry, level, format);
  const std::string extension = offered ? format.extension : ".mp3";
  if (offered) task->set_resource(SongCatalogue::ResourceName(entry->rid, format));
  // Two queued tasks of one name would share a part file.
  const std::string wanted = Dir::JoinPath(folder, TaskFileName::For(song, extension));
  std::string path = wanted;
  // Tries the wanted path, then its variants 1, 2 and so on, until no queued task has it. Each
  // variant is made from `wanted`, so the marks do not pile up. Only the queue is compared here,
  // not the disk.
  for (int n = 1; std::any_of(lists_.Tasks(kDownloading).begin(),
                              lists_.Tasks(kDownloading).end(),
                              [&path](const auto& other) {
                                return other->GetLocalRes()->GetPath() == path;
                              });
       ++n) {
    path = FileMover::Variant(wanted, n);
  }
  CLocalResource local;
  local.SetPath(path);
  // The catalogue's size serves until the transfer reports the real total.
  local.SetFileSize(offered ? format.size : 0);
  local.SetFormat(LocalFormatOf(extension));
  task->SetLocalRes(&local);

  // Taken before the append, so it is the row that the new task is about to get.
  const int row = static_cast<int>(lists_.Tasks(kDownloading).size());
  // The store hands out the id, which Save, SaveRows and Remove need later.
  task->set_store_id(store_.Insert(ToStored(*task, kDownloading, row)));
  DownloadTask* added = lists_.Append(kDownloading, std::move(task));
  DownloadNotifier::TaskInserted(kDownloading, row);
  return added;
}

// Starts waiting tasks from the top of the queue while a slot is free. Safe to call after any
// change: with full slots or nothing waiting it does nothing.
void DownloadModule::Schedule() {
  // A task that fails at its start reschedules from inside this loop.
  if (scheduling_ || !engine_) return;
  scheduling_ = true;
  // The loop ends because StartTransfer takes each task out of the waiting state, to downloading
  // or to failed.
  while (static_cast<int>(transfers_.size()) < max_transfers_) {
    const auto& tasks = lists_.Tasks(kDownloading);
    auto next = std::find_if(tasks.begin(), tasks.end(), [](const auto& task) {
      return task->GetDownState() == kDownStateWaiting;
    });
    if (next == tasks.end()) break;
    // Before the start, so that a task which fails right away is counted in this batch.
    batch_.Begin(os::NowSeconds());
    StartTransfer(**next);
  }
  scheduling_ = false;
}

// Hands one waiting task to the engine, or fails it at once when there is nothing to fetch or no
// server to fetch it from.
void DownloadModule::StartTransfer(DownloadTask& task) {
  if (task.resource().empty() || options_.catalogue_url.empty()) {
    OnFailed(task, kErrorNoResource);
    return;
  }
  task.SetDownState(kDownStateDownloading);
  task.SetDownSpeed(0);
  // Every start gets a new id, so a late event from an earlier transfer of the same task finds
  // nothing in transfers_.
  task.set_transfer_id(++next_transfer_id_);
  transfers_[task.transfer_id()] = &task;
  // Saved as downloading; if the host ends without a Shutdown, FromStored turns that back into
  // waiting.
  Save(task);
  TransferRequest request;
  request.id = task.transfer_id();
  // The address is joined as it is, so catalogue_url has to end with a slash.
  request.url = options_.catalogue_url + "songs/" + task.resource();
  request.part_path = task.part_path();
  request.final_path = task.GetLocalRes()->GetPath();
  // Empty on a first start; after a pause it is the one the last transfer reported.
  request.validator = task.validator();
  engine_->Start(std::move(request));
  DownloadNotifier::TaskStateChanged(kDownloading, lists_.RowOf(kDownloading, &task));
}

// With a transfer running, the engine takes care of the part file. Without one, as for a paused
// task, a part file to be deleted is removed here, and one to be kept needs nothing.
void DownloadModule::StopTransfer(DownloadTask& task, TransferEngine::PartFile part) {
  if (task.transfer_id() != 0 && engine_) {
    engine_->Stop(task.transfer_id(), part);
    // Erased at once, so that events the engine has already posted are ignored in OnTransferEvent.
    transfers_.erase(task.transfer_id());
    task.set_transfer_id(0);
  } else if (part == TransferEngine::PartFile::kDelete) {
    ::unlink(task.part_path().c_str());
  }
}

void DownloadModule::OnTransferEvent(const TransferEvent& event) {
  auto it = transfers_.find(event.id);
  // A transfer stopped after it sent this event.
  if (it == transfers_.end()) return;
  DownloadTask& task = *it->second;
  switch (event.kind) {
    case TransferEvent::Kind::kProgress:
      OnProgress(task, event);
      return;
    case TransferEvent::Kind::kFinished:
      // The slot is freed before OnFinished and OnFailed, because both call Schedule, which counts
      // transfers_. `task` stays valid, since lists_ owns it.
      transfers_.erase(it);
      task.set_transfer_id(0);
      OnFinished(task, event);
      return;
    case TransferEvent::Kind::kFailed:
      transfers_.erase(it);
      task.set_transfer_id(0);
      std::fprintf(stderr, "jxhost: download of %s failed: %s\n", task.GetSongName().c_str(),
                   event.message.c_str());
      OnFailed(task, static_cast<int>(event.error));
      return;
  }
}

// Takes over what the transfer reports: the validator, the real size, the percentage and the
// speed.
void DownloadModule::OnProgress(DownloadTask& task, const TransferEvent& event) {
  const bool new_validator = event.validator != task.validator();
  task.set_validator(event.validator);
  if (event.total > 0) task.GetLocalRes()->SetFileSize(event.total);
  // 100 only once the file is in place.
  const int percent =
      event.total > 0
          ? static_cast<int>(std::min<std::int64_t>(99, event.received * 100 / event.total))
          : 0;
  task.SetDownProgress(percent);
  task.SetDownSpeed(event.bytes_per_second);
  // Saved only when the validator changes, since progress events are frequent. The stored
  // percentage therefore lags behind the one shown.
  if (new_validator) Save(task);
  DownloadNotifier::TaskProgress(kDownloading, lists_.RowOf(kDownloading, &task), percent);
}

// Moves the task from the queue to the finished list. The path comes from the event, as the file's
// final name may differ from the one asked for.
void DownloadModule::OnFinished(DownloadTask& task, const TransferEvent& event) {
  const int row = lists_.RowOf(kDownloading, &task);
  if (row < 0) return;
  std::unique_ptr<DownloadTask> done = lists_.Take(kDownloading, row);
  done->GetLocalRes()->SetPath(event.path);
  done->GetLocalRes()->SetFileSize(event.received);
  // 0 is the state of a finished task; DeleteTasksWithFiles relies on it.
  done->SetDownState(0);
  done->SetDownProgress(100);
  done->SetDownSpeed(0);
  done->set_validator("");
  done->set_finished_at(os::NowSeconds());
  done->SetFinishTime(JxLib::DateTime::FromTime(done->finished_at()));
  DownloadTask* moved = lists_.Append(kDownloaded, std::move(done));
  batch_.AddFinished(moved);
  // Saved after the append, so that the new list and row are written; SaveRows then closes the gap
  // left in the queue.
  Save(*moved);
  SaveRows(kDownloading);
  DownloadNotifier::TasksMoved(kDownloading, {row}, kDownloaded);
  // The next task starts before the end of the batch is checked, so a batch goes on while the
  // queue still has work.
  Schedule();
  ReportCounts();
  EndBatchIfIdle();
}

// The task stays in the queue, marked as failed, where StartTasks can set it waiting again.
// Progress and validator are cleared, so the next start does not name an old version.
void DownloadModule::OnFailed(DownloadTask& task, int code) {
  task.SetDownState(kDownStateFailed);
  task.SetDownSpeed(0);
  task.SetDownProgress(0);
  task.set_validator("");
  batch_.AddFailed(&task);
  Save(task);
  const int row = lists_.RowOf(kDownloading, &task);
  DownloadNotifier::TaskStateChanged(kDownloading, row);
  DownloadNotifier::TaskError(kDownloading, row, code);
  // Returns at once when the failure came from inside Schedule, whose own loop then goes on to the
  // next task.
  Schedule();
  ReportCounts();
  EndBatchIfIdle();
}

// Only queued tasks can be started. They are set to waiting, and Schedule decides which of them
// run now.
void DownloadModule::StartTasks(const Rows& rows, const std::string& list) {
  if (list != kDownloading) return;
  SetStates(rows, {kDownStatePaused, kDownStateFailed}, kDownStateWaiting);
}

// Pausing a running task stops its transfer but keeps the part file; pausing a waiting one only
// changes its state.
void DownloadModule::PauseTasks(const Rows& rows) {
  SetStates(rows, {kDownStateDownloading, kDownStateWaiting}, kDownStatePaused);
}

// Changes the tasks whose state is in `from` and skips the others, so a mixed selection is fine.
// The listeners are told once, after the transaction, with just the rows that changed.
void DownloadModule::SetStates(const Rows& rows, std::initializer_list<int> from, int to) {
  Rows changed;
  store_.InTransaction([&] {
    for (int row : lists_.ValidRows(kDownloading, rows)) {
      DownloadTask& task = *lists_.At(kDownloading, row);
      if (std::find(from.begin(), from.end(), task.GetDownState()) == from.end()) continue;
      // Does nothing for a task without a transfer, because the part file is kept.
      StopTransfer(task, TransferEngine::PartFile::kKeep);
      task.SetDownState(to);
      task.SetDownSpeed(0);
      Save(task);
      changed.push_back(row);
    }
  });
  if (changed.empty()) return;
  DownloadNotifier::TasksStateChanged(kDownloading, changed);
  Schedule();
  ReportCounts();
}

void DownloadModule::Redownload(CSongInfoBase* task, bool has_source) {
  std::string list;
  int row = -1;
  if (!lists_.Locate(task, list, row)) return;
  RedownloadTasks(list, {row}, 0);
}

// In the queue this is a plain restart of paused and failed rows. From the other lists new tasks
// are queued: failed ones are replaced, finished ones are kept beside the new copy.
void DownloadModule::RedownloadTasks(const std::string& list, const Rows& rows, int kind) {
  if (list == kDownloading) {
    StartTasks(rows, list);
    return;
  }
  const Rows valid = lists_.ValidRows(list, rows);
  if (valid.empty()) return;
  // Copied first, because RemoveRows destroys the tasks the copies are made from.
  std::vector<std::unique_ptr<CSongInfoBase>> copies;
  for (int row : valid) copies.emplace_back(lists_.At(list, row)->Clone());
  // Failed tasks go back to the queue; finished ones stay in their list.
  if (list == kFailed) RemoveRows(list, valid);
  store_.InTransaction([&] {
    for (const auto& copy : copies) {
      // The copy keeps its level and source but goes to the current save folder, not to the one it
      // was first meant for.
      QueueTask(*copy, copy->GetDownLevel(), copy->GetLabel(), save_path_);
    }
  });
  Schedule();
  ReportCounts();
}

void DownloadModule::RemoveTasks(const std::string& list, const Rows& rows) {
  RemoveRows(list, lists_.ValidRows(list, rows));
}

// `rows` has to hold valid rows in ascending order; the callers pass them through ValidRows.
// Removing queued tasks frees their slots, so the queue is scheduled again and the batch may end.
void DownloadModule::RemoveRows(const std::string& list, const Rows& rows) {
  if (rows.empty()) return;
  store_.InTransaction([&] {
    // From the back, so that the rows still to come keep their numbers: for {1, 3}, taking 3 first
    // leaves row 1 where it was.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      DownloadTask& task = *lists_.At(list, *it);
      // Before the task is taken out, because transfers_ points to it and the engine may still be
      // writing its part file.
      if (list == kDownloading) StopTransfer(task, TransferEngine::PartFile::kDelete);
      std::unique_ptr<DownloadTask> removed = lists_.Take(list, *it);
      // The batch keeps plain pointers and would otherwise report a task that no longer exists.
      batch_.Forget(removed.get());
      store_.Remove(removed->store_id());
    }
    SaveRows(list);
  });
  DownloadNotifier::TasksDeleted(list, rows);
  if (list != kDownloading) return;
  Schedule();
  ReportCounts();
  EndBatchIfIdle();
}

// The files go first, since the paths are lost with the rows. A file that is already gone or
// cannot be deleted does not keep its row in the list.
void DownloadModule::DeleteTasksWithFiles(const std::string& list, const Rows& rows, int kind) {
  const Rows valid = lists_.ValidRows(list, rows);
  for (int row : valid) {
    const DownloadTask& task = *lists_.At(list, row);
    // Only a finished task's file is its own; a running task has only its
    // part file, which RemoveRows takes away.
    if (list == kDownloading || task.GetDownState() != 0) continue;
    std::error_code error;
    std::filesystem::remove(task.GetLocalRes()->GetPath(), error);
  }
  RemoveRows(list, valid);
}

void DownloadModule::OpenTaskFolder(CSongInfoBase* task) {
  std::string list;
  int row = -1;
  if (!lists_.Locate(task, list, row) || !task->GetLocalRes()) return;
  os::Backend().OpenFolder(Dir::GetFilePath(task->GetLocalRes()->GetPath()));
}

void DownloadModule::OpenRowFolder(const std::string& list, int row) {
  OpenTaskFolder(lists_.At(list, row));
}

// Makes the folder current and moves it to the front of the history: choosing C in A, B, C gives
// C, A, B. kClearHistory is refused because GetSavePathHistory uses it as a marker, not as a
// folder.
void DownloadModule::SetSavePath(const std::string& folder) {
  if (folder.empty() || folder == kClearHistory) {
    JxLib::DiagnosticAssert("folder", kWhere);
    return;
  }
  save_path_ = folder;
  const std::string key = FolderKey(folder);
  // Compared by FolderKey, so that two spellings with the same key leave one entry, the newest.
  std::erase_if(history_, [&key](const std::string& entry) { return FolderKey(entry) == key; });
  history_.insert(history_.begin(), folder);
  // When the history is full, a sixth folder pushes out the one used longest ago.
  if (history_.size() > kHistoryLimit) history_.resize(kHistoryLimit);
  SaveHistory();
}

// Clears the list only; the current save folder stays in use.
void DownloadModule::ClearSavePathHistory() {
  history_.clear();
  SaveHistory();
}

// The marker comes last, after the real folders, so a caller has to tell it apart from them.
void DownloadModule::GetSavePathHistory(std::vector<std::string>& out) {
  out = history_;
  out.push_back(kClearHistory);
}

// Looks for this very object first, then for a task of the same song at any level. -1 means
// neither was found.
int DownloadModule::GetDownloadedRow(CSongInfoBase* song) {
  if (!song) return -1;
  const int row = lists_.RowOf(kDownloaded, song);
  if (row >= 0 || song->GetRid().empty()) return row;
  const auto& tasks = lists_.Tasks(kDownloaded);
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (tasks[i]->GetRid() == song->GetRid()) return static_cast<int>(i);
  }
  return -1;
}

// Gives 1 when no queued task runs or waits, which also holds for an empty queue, and 0 otherwise.
int DownloadModule::IsDownloadIdle() {
  const auto& tasks = lists_.Tasks(kDownloading);
  return std::none_of(tasks.begin(), tasks.end(), [](const auto& t) { return RunsOrWaits(*t); })
             ? 1
             : 0;
}

std::string DownloadModule::GetSavePath() { return save_path_; }

// The reference host has no player.
void DownloadModule::PlayTasks(const std::string& list, const Rows& rows) {}

// An unknown level is reported and answered with the format of level 1, so the caller does not get
// 0 for it.
int DownloadModule::GetFormatForLevel(int level) {
  const int format = SongCatalogue::FormatForLevel(level);
  if (format != 0) return format;
  JxLib::DiagnosticAssert("level", kWhere);
  return SongCatalogue::FormatForLevel(1);
}

// Fills in the songs the catalogue knows and reports them together in one notification. Unknown
// songs are left out, and if none is known nothing is sent.
void DownloadModule::RequestSongListRes(const SongList& songs, int kind) {
  SongList answered;
  for (CSongInfoBase* song : songs) {
    if (!song || !catalogue_.Find(song->GetRid())) continue;
    catalogue_.FillResources(*song);
    answered.push_back(song);
  }
  if (!answered.empty()) DownloadNotifier::SongResReady(answered);
}

void DownloadModule::RequestSongRes(CSongInfoBase* song, int kind) {
  RequestSongListRes({song}, kind);
}

int DownloadModule::GetRightFormat(int level) { return GetFormatForLevel(level); }

void DownloadModule::AdjustCheckedCount(const std::string& list, int delta) {
  int& count = checked_counts_[list];
  // Kept from going below 0, whatever delta the caller passes.
  count = std::max(0, count + delta);
}

void DownloadModule::SetTaskSource(CSongInfoBase* task, const std::string& source) {
  std::string list;
  int row = -1;
  if (!lists_.Locate(task, list, row)) return;
  task->SetLabel(source);
  Save(*lists_.At(list, row));
}

void DownloadModule::HandleListCheck(const std::string& list, int row, bool checked) {
  DownloadTask* task = lists_.At(list, row);
  // A repeated check of the same row is ignored, so that the task is not counted twice.
  if (!task || task->IsChecked() == checked) return;
  task->SetChecked(checked);
  AdjustCheckedCount(list, checked ? 1 : -1);
}

// Selection lives in the list controls; the module keeps none.
void DownloadModule::HandleListSelection(const std::string& list, const Rows& selected) {}

// Looks the list up without adding it; one that was never counted has 0.
int DownloadModule::checked_count(const std::string& list) const {
  auto it = checked_counts_.find(list);
  return it == checked_counts_.end() ? 0 : it->second;
}

// Paused and failed tasks are in the queue too, but belong to neither number.
void DownloadModule::ReportCounts() {
  int running = 0;
  int waiting = 0;
  for (const auto& task : lists_.Tasks(kDownloading)) {
    if (task->GetDownState() == kDownStateDownloading) ++running;
    if (task->GetDownState() == kDownStateWaiting) ++waiting;
  }
  DownloadNotifier::DownloadingCountChanged(running, waiting);
}

// Reports and closes the batch once nothing runs or waits. The active check keeps a later call
// from reporting it again. A batch whose tasks were all removed has no results and ends without a
// notification.
void DownloadModule::EndBatchIfIdle() {
  if (!batch_.active() || !IsDownloadIdle()) return;
  if (batch_.HasResults()) {
    DownloadNotifier::AllTasksFinished(batch_.finished(), batch_.failed(),
                                       batch_.ElapsedSeconds(os::NowSeconds()));
  }
  // After the notification, which is given the batch's own sets.
  batch_.Reset();
}

}  // namespace modules
