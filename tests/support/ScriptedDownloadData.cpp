/*
 * Stands in for the download module: most overrides first record their name and arguments as
 * texts. Some then pass the call to MemoryDownloadData, which works on the task lists, some answer
 * from values that a test has set, and the rest do nothing more. GetSongList and the two format
 * lookups answer without recording. Songs handed out as raw pointers are kept alive in songs_ and
 * taken_, while added_ holds clones of requested songs.
 */
#include "ScriptedDownloadData.h"

#include "datadef/PlaySongInfo.h"

namespace {

// Lets a null song show up as "null" in the record instead of being dereferenced.
std::string Name(const CSongInfoBase* song) { return song ? song->GetSongName() : "null"; }

}  // namespace

ScriptedDownloadData::ScriptedDownloadData() : MemoryDownloadData("") {
  // Level 2 gives format 6, for example, and a level without an entry, such as 5, gives 0. Both
  // tables start out equal, but their setters change them separately.
  format_for_level_ = {{0, 1}, {1, 2}, {2, 6}, {3, 8}, {4, 15}};
  right_format_ = format_for_level_;
  history_ = {"清除历史记录"};
  save_path_ = "/music/";
}

ScriptedDownloadData::~ScriptedDownloadData() = default;

CSongListBase* ScriptedDownloadData::List(const std::string& name) {
  CSongListBase* list = nullptr;
  // The base class is named explicitly because the GetSongList override calls List; a virtual call
  // here would recurse without end.
  return MemoryDownloadData::GetSongList(name, list) ? list : nullptr;
}

// Takes row 0 again and again until no task comes back, and moves each one to taken_ before the
// list is dropped, so pointers that a test holds stay valid.
void ScriptedDownloadData::RemoveList(const std::string& name) {
  while (std::unique_ptr<CSongInfoBase> task = TakeTask(name, 0)) taken_.push_back(std::move(task));
  DropList(name);
}

CSongInfoBase* ScriptedDownloadData::AddTask(const std::string& list, const std::string& name,
                                             const std::string& artist, int state, int progress) {
  auto song = std::make_unique<CPlaySongInfo>();
  song->SetSongName(name);
  song->SetArtist(artist);
  // NewSong advances the same counter: the first task made gets "music_1", but after one NewSong
  // it gets "music_2".
  song->SetRid("music_" + std::to_string(++songs_made_));
  song->SetDownState(state);
  song->SetDownProgress(progress);
  CLocalResource local;
  local.SetPath("/music/" + name + ".mp3");
  local.SetFileSize(4 * 1024 * 1024);
  local.SetFormat(kFormatMp3);
  song->SetLocalRes(&local);
  return AppendTask(list, std::move(song));
}

// When TakeTask yields nothing for the row, nothing changes.
void ScriptedDownloadData::RemoveTaskAt(const std::string& list, int row) {
  if (std::unique_ptr<CSongInfoBase> task = TakeTask(list, row)) taken_.push_back(std::move(task));
}

// Uses `rid` exactly as given, even when empty, so a test that sets answers by RID must pass one
// here.
CSongInfoBase* ScriptedDownloadData::NewSong(const std::string& name, const std::string& artist,
                                             const std::string& rid) {
  auto song = std::make_unique<CPlaySongInfo>();
  song->SetSongName(name);
  song->SetArtist(artist);
  song->SetRid(rid);
  ++songs_made_;
  songs_.push_back(std::move(song));
  // The vector holds pointers to the songs, so its growth does not move them and earlier results
  // remain valid.
  return songs_.back().get();
}

// Joins the names with "|" so that the list reads as one argument in the record: a song "a"
// followed by a null gives "a|null".
std::string ScriptedDownloadData::Describe(const SongList& songs) {
  std::vector<std::string> names;
  for (const CSongInfoBase* song : songs) names.push_back(Name(song));
  return JoinTexts(names, "|");
}

// Sets `out` to null when there is no such list, so no earlier value survives a failed lookup.
bool ScriptedDownloadData::GetSongList(const std::string& list, CSongListBase*& out) {
  out = List(list);
  return out != nullptr;
}

bool ScriptedDownloadData::FindTask(const std::string& list, int row, CSongInfoBase*& task) {
  Record("FindTask", {list, std::to_string(row)});
  // Cleared before the checks, so a failed lookup leaves null in `task`. With three songs in the
  // list, rows 0 to 2 pass and -1 or 3 fails.
  task = nullptr;
  CSongListBase* target = List(list);
  if (!target || row < 0 || row >= static_cast<int>(target->GetSongInfoVector().size()))
    return false;
  task = target->GetSongInfoVector()[row];
  return task != nullptr;
}

bool ScriptedDownloadData::GetSongsAt(const std::string& list, const Rows& rows, SongList& out,
                                      int kind) {
  Record("GetSongsAt", {list, JoinInts(rows), std::to_string(kind)});
  CSongListBase* target = List(list);
  if (!target) return false;
  // Rows outside the list are skipped and the call still succeeds: for three songs, rows {0,5,2}
  // append two. Songs are added after whatever `out` already holds, and `kind` is only recorded.
  for (int row : rows) {
    if (row >= 0 && row < static_cast<int>(target->GetSongInfoVector().size()))
      out.push_back(target->GetSongInfoVector()[row]);
  }
  return true;
}

void ScriptedDownloadData::ShowSongList(const std::string& list) { Record("ShowSongList", {list}); }

void ScriptedDownloadData::SortSongList(const std::string& list, int key) {
  Record("SortSongList", {list, std::to_string(key)});
  MemoryDownloadData::SortSongList(list, key);
}

bool ScriptedDownloadData::IsSongDownloaded(CSongInfoBase* song, int level,
                                            CSongInfoBase*& task) {
  Record("IsSongDownloaded", {Name(song), std::to_string(level)});
  // Looked up by RID and level, so a different object with the same RID matches too. On a miss, or
  // for a null song, `task` keeps the caller's value.
  auto it = song ? downloaded_.find({song->GetRid(), level}) : downloaded_.end();
  if (it == downloaded_.end()) return false;
  task = it->second;
  return true;
}

bool ScriptedDownloadData::IsSongQueued(CSongInfoBase* song, int level, int& row) {
  // Records the value that `row` has on entry; it is overwritten only when an answer is found.
  Record("IsSongQueued", {Name(song), std::to_string(level), std::to_string(row)});
  auto it = song ? queued_.find({song->GetRid(), level}) : queued_.end();
  if (it == queued_.end()) return false;
  row = it->second;
  return true;
}

void ScriptedDownloadData::SelectTask(CSongInfoBase* task, bool scroll) {
  // Recorded before the base acts, so this call comes ahead of any that observers make in
  // response. The other forwarding overrides keep the same order.
  Record("SelectTask", {Name(task), scroll ? "1" : "0"});
  MemoryDownloadData::SelectTask(task, scroll);
}

void ScriptedDownloadData::SelectRows(const std::string& list, const Rows& rows, bool scroll) {
  Record("SelectRows", {list, JoinInts(rows), scroll ? "1" : "0"});
  MemoryDownloadData::SelectRows(list, rows, scroll);
}

void ScriptedDownloadData::AddDownloadTasks(const SongList& songs, const Rows& positions,
                                            const std::string& source, bool list_request) {
  Record("AddDownloadTasks",
         {Describe(songs), JoinInts(positions), source, list_request ? "1" : "0"});
  // Only clones are kept and no task list gains a row; a test that needs one adds it with AddTask.
  // Null songs are skipped, so added_ may grow by fewer entries than `songs` holds.
  for (const CSongInfoBase* song : songs) {
    if (song) added_.emplace_back(song->Clone());
  }
}

void ScriptedDownloadData::AddDownloadTasksWithLevels(const SongList& songs,
                                                      const Rows& positions,
                                                      const std::vector<int>& levels,
                                                      const std::string& source,
                                                      bool list_request) {
  // The levels appear only in the record; they are not stored with the clones.
  Record("AddDownloadTasksWithLevels", {Describe(songs), JoinInts(positions), JoinInts(levels),
                                        source, list_request ? "1" : "0"});
  for (const CSongInfoBase* song : songs) {
    if (song) added_.emplace_back(song->Clone());
  }
}

bool ScriptedDownloadData::DownloadToPhone(const SongList& songs, int level,
                                           const std::string& source, int& out,
                                           const std::string& text) {
  // `out` is recorded as it came in and is never written.
  Record("DownloadToPhone",
         {Describe(songs), std::to_string(level), source, std::to_string(out), text});
  for (const CSongInfoBase* song : songs) {
    if (song) added_.emplace_back(song->Clone());
  }
  // The clones are kept even when the test has set the result to false.
  return to_phone_result_;
}

void ScriptedDownloadData::StartTasks(const Rows& rows, const std::string& list) {
  Record("StartTasks", {JoinInts(rows), list});
  MemoryDownloadData::StartTasks(rows, list);
}

// Only recorded: the task's state and progress stay as they were, so a test that needs them
// changed must do it itself.
void ScriptedDownloadData::Redownload(CSongInfoBase* task, bool has_source) {
  Record("Redownload", {Name(task), has_source ? "1" : "0"});
}

void ScriptedDownloadData::RedownloadTasks(const std::string& list, const Rows& rows,
                                           int kind) {
  Record("RedownloadTasks", {list, JoinInts(rows), std::to_string(kind)});
}

void ScriptedDownloadData::RemoveTasks(const std::string& list, const Rows& rows) {
  Record("RemoveTasks", {list, JoinInts(rows)});
  MemoryDownloadData::RemoveTasks(list, rows);
}

void ScriptedDownloadData::PauseTasks(const Rows& rows) {
  Record("PauseTasks", {JoinInts(rows)});
  MemoryDownloadData::PauseTasks(rows);
}

void ScriptedDownloadData::OpenTaskFolder(CSongInfoBase* task) {
  Record("OpenTaskFolder", {Name(task)});
}

void ScriptedDownloadData::OpenRowFolder(const std::string& list, int row) {
  Record("OpenRowFolder", {list, std::to_string(row)});
}

void ScriptedDownloadData::DeleteTasksWithFiles(const std::string& list, const Rows& rows,
                                                int kind) {
  Record("DeleteTasksWithFiles", {list, JoinInts(rows), std::to_string(kind)});
  MemoryDownloadData::DeleteTasksWithFiles(list, rows, kind);
}

// Changes what GetSavePath returns, but does not add the folder to the history.
void ScriptedDownloadData::SetSavePath(const std::string& folder) {
  Record("SetSavePath", {folder});
  save_path_ = folder;
}

void ScriptedDownloadData::ClearSavePathHistory() {
  Record("ClearSavePathHistory");
  // Drops every entry, including the one that the constructor put there.
  history_.clear();
}

void ScriptedDownloadData::GetSavePathHistory(std::vector<std::string>& out) {
  Record("GetSavePathHistory");
  out = history_;
}

int ScriptedDownloadData::GetDownloadedRow(CSongInfoBase* song) {
  Record("GetDownloadedRow", {Name(song)});
  // Looked up by the song's address, unlike the answers keyed by RID, so a clone of a known song
  // gives -1.
  auto it = downloaded_row_.find(song);
  return it == downloaded_row_.end() ? -1 : it->second;
}

int ScriptedDownloadData::IsDownloadIdle() {
  Record("IsDownloadIdle");
  // Stays at 1 until a test calls SetIdle.
  return idle_;
}

std::string ScriptedDownloadData::GetSavePath() {
  Record("GetSavePath");
  return save_path_;
}

void ScriptedDownloadData::PlayTasks(const std::string& list, const Rows& rows) {
  Record("PlayTasks", {list, JoinInts(rows)});
}

int ScriptedDownloadData::GetFormatForLevel(int level) {
  auto it = format_for_level_.find(level);
  return it == format_for_level_.end() ? 0 : it->second;
}

// Nothing is sent back from here; a test that needs a reply has to produce it.
void ScriptedDownloadData::RequestSongListRes(const SongList& songs, int kind) {
  Record("RequestSongListRes", {Describe(songs), std::to_string(kind)});
}

void ScriptedDownloadData::RequestSongRes(CSongInfoBase* song, int kind) {
  Record("RequestSongRes", {Name(song), std::to_string(kind)});
}

int ScriptedDownloadData::GetRightFormat(int level) {
  auto it = right_format_.find(level);
  return it == right_format_.end() ? 0 : it->second;
}

// No count is kept here, so successive deltas can be checked only through the record.
void ScriptedDownloadData::AdjustCheckedCount(const std::string& list, int delta) {
  Record("AdjustCheckedCount", {list, std::to_string(delta)});
}

void ScriptedDownloadData::SetTaskSource(CSongInfoBase* task, const std::string& source) {
  Record("SetTaskSource", {Name(task), source});
}

// Does not touch the list, so the row's check state is not changed by this call.
void ScriptedDownloadData::HandleListCheck(const std::string& list, int row, bool checked) {
  Record("HandleListCheck", {list, std::to_string(row), checked ? "1" : "0"});
}

void ScriptedDownloadData::HandleListSelection(const std::string& list, const Rows& selected) {
  Record("HandleListSelection", {list, JoinInts(selected)});
}
