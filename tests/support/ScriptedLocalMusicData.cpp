/*
 * Holds a small song library in memory: AddGroup and AddSong build it, the row and list queries
 * read it, and the requests for scanning, recognizing, removing or playing are just recorded.
 * Groups and songs are owned by groups_ and songs_, while the lists hold raw pointers to them,
 * valid as long as this object lives. The row methods work on the current list, which is null
 * until SetCurList or SetCurListDirect chooses one.
 */
#include "ScriptedLocalMusicData.h"

#include "JxLib/Variant.h"
#include "datadef/PlaySongInfo.h"
#include "host/MessageManager.h"

// The root exists from the start, so songs and groups can be added at once. It is not made the
// current list.
ScriptedLocalMusicData::ScriptedLocalMusicData()
    : root_(std::make_unique<CSongListBase>("本地曲库")) {}

ScriptedLocalMusicData::~ScriptedLocalMusicData() = default;

CSongListBase* ScriptedLocalMusicData::AddGroup(const std::string& name, int kind,
                                                const std::string& folder) {
  auto group = std::make_unique<CSongListBase>(name);
  group->SetListKind(kind);
  group->SetFolderPath(folder);
  group->SetParent(root_.get());
  // The root gets a raw pointer. Moving the unique_ptr into groups_ on the next line does not move
  // the list itself, so the pointer stays valid. Names are not compared, so adding the same name
  // twice makes two groups.
  root_->GetChildrenVector().push_back(group.get());
  groups_.push_back(std::move(group));
  return groups_.back().get();
}

CSongInfoBase* ScriptedLocalMusicData::AddSong(CSongListBase* group, const std::string& name,
                                               const std::string& artist,
                                               const std::string& album,
                                               const std::string& path, std::int64_t size,
                                               int format) {
  auto song = std::make_unique<CPlaySongInfo>();
  song->SetSongName(name);
  song->SetArtist(artist);
  song->SetAlbum(album);
  CLocalResource local;
  // An empty path is replaced by one built from the name: a song "Blue" gets "/music/Blue.mp3".
  local.SetPath(path.empty() ? "/music/" + name + ".mp3" : path);
  local.SetFileSize(size);
  local.SetFormat(format);
  song->SetLocalRes(&local);
  // Taken before the move below, which leaves `song` null.
  CSongInfoBase* raw = song.get();
  songs_.push_back(std::move(song));
  if (group) group->GetSongInfoVector().push_back(raw);
  // Passing the root itself as the group must not list the song twice, since the line above has
  // already added it. With a null group the song goes into the root's list alone.
  if (group != root_.get()) root_->GetSongInfoVector().push_back(raw);
  return raw;
}

std::string ScriptedLocalMusicData::ListName(const CSongListBase* list) {
  return list ? list->GetName() : "null";
}

int ScriptedLocalMusicData::GetWorkState() { return work_state_; }

void ScriptedLocalMusicData::AddFiles(const std::vector<std::string>& paths) {
  Record("AddFiles", {JoinTexts(paths, "|")});
}

void ScriptedLocalMusicData::SetScanFolder(const std::string& folder) {
  Record("SetScanFolder", {folder});
}

void ScriptedLocalMusicData::StartScan() { Record("StartScan"); }
void ScriptedLocalMusicData::PauseScan() { Record("PauseScan"); }
void ScriptedLocalMusicData::ResumeScan() { Record("ResumeScan"); }
void ScriptedLocalMusicData::StopScan() { Record("StopScan"); }

void ScriptedLocalMusicData::RecognizeList(CSongListBase* list) {
  Record("RecognizeList", {ListName(list)});
}

void ScriptedLocalMusicData::RecognizeSongs(const Rows& rows) {
  // The row numbers are recorded as given; they are not checked against the current list.
  Record("RecognizeSongs", {JoinInts(rows)});
}

void ScriptedLocalMusicData::PauseRecognize() { Record("PauseRecognize"); }
void ScriptedLocalMusicData::ResumeRecognize() { Record("ResumeRecognize"); }
void ScriptedLocalMusicData::StopRecognize() { Record("StopRecognize"); }

void ScriptedLocalMusicData::SetArrangeType(int grouping, int flag) {
  Record("SetArrangeType", {std::to_string(grouping), std::to_string(flag)});
}

bool ScriptedLocalMusicData::GetRootList(CSongListBase*& out) {
  // With the root made unavailable the caller gets null and false, though root() still returns the
  // list to the test.
  out = root_available_ ? root_.get() : nullptr;
  return out != nullptr;
}

void ScriptedLocalMusicData::SetCurList(CSongListBase* list) {
  Record("SetCurList", {ListName(list)});
  // Stored before the message goes out, so an observer that calls GetCurList in response finds the
  // new list. SetCurListDirect changes the list without any message.
  cur_ = list;
  JxLib::ArgumentList args{JxLib::Variant(cur_)};
  AfxGetMessageManager()->SendObserverMessage("modlocalmusicobserver", 1, args);
}

bool ScriptedLocalMusicData::GetCurList(CSongListBase*& out) {
  out = cur_;
  return out != nullptr;
}

void ScriptedLocalMusicData::SortCurList(int key) { Record("SortCurList", {std::to_string(key)}); }

int ScriptedLocalMusicData::FindGroup(const std::string& name) {
  Record("FindGroup", {name});
  // Answers 0 for any name, whether or not AddGroup has made such a group.
  return 0;
}

void ScriptedLocalMusicData::RemoveGroup(CSongListBase* group, bool from_disk) {
  // The group stays in the root's children and in groups_, so pointers to it remain valid after
  // the request.
  Record("RemoveGroup", {ListName(group), from_disk ? "1" : "0"});
}

void ScriptedLocalMusicData::RenameGroup(CSongListBase* group, const std::string& name) {
  Record("RenameGroup", {ListName(group), name});
}

bool ScriptedLocalMusicData::GetSongsByRows(const Rows& rows, SongList& out) {
  if (!cur_) return false;
  const auto& songs = cur_->GetSongInfoVector();
  for (int row : rows) {
    // Rows outside the list are skipped, and `out` is appended to without being cleared. With
    // three songs, rows {2, 5, -1, 0} add the third song and then the first. A row given twice
    // adds its song twice.
    if (row >= 0 && row < static_cast<int>(songs.size())) out.push_back(songs[row]);
  }
  // True means that there is a current list, even if none of the rows matched a song.
  return true;
}

void ScriptedLocalMusicData::RemoveSongs(const Rows& rows) { Record("RemoveSongs", {JoinInts(rows)}); }

void ScriptedLocalMusicData::DeleteSongFiles(const Rows& rows) {
  Record("DeleteSongFiles", {JoinInts(rows)});
}

CSongInfoBase* ScriptedLocalMusicData::GetSongByRow(int row) {
  // The null check must come first, as the size is read through cur_. A row equal to the size is
  // already out of range.
  if (!cur_ || row < 0 || row >= static_cast<int>(cur_->GetSongInfoVector().size()))
    return nullptr;
  return cur_->GetSongInfoVector()[row];
}

void ScriptedLocalMusicData::SaveSongInfo(CSongInfoBase* song) {
  // The three fields form a single recorded argument, such as "Blue|Ann|Sky", so a test can check
  // an edit with one comparison.
  Record("SaveSongInfo", {song ? song->GetSongName() + "|" + song->GetArtist() + "|" +
                                     song->GetAlbum()
                               : "null"});
}

void ScriptedLocalMusicData::OpenSongFolder(int row) {
  Record("OpenSongFolder", {std::to_string(row)});
}

void ScriptedLocalMusicData::OpenFolder(const std::string& path) { Record("OpenFolder", {path}); }

void ScriptedLocalMusicData::SearchSongs(const std::string& text) { Record("SearchSongs", {text}); }

int ScriptedLocalMusicData::GetSongCount() {
  // A set count of 0 or more wins, including 0 itself, which lets a test claim an empty or a huge
  // library. The default of -1 falls through to the root's songs, not those of the current list.
  if (song_count_ >= 0) return song_count_;
  return static_cast<int>(root_->GetSongInfoVector().size());
}

void ScriptedLocalMusicData::PlaySongs(int whole, const Rows& rows) {
  Record("PlaySongs", {std::to_string(whole), JoinInts(rows)});
}

void ScriptedLocalMusicData::OpenCopyTool(const std::string& source, const std::string& text,
                                          const SongList& songs, const std::string& panel,
                                          int* out) {
  // Records how many songs were passed, not their names. `*out` is read for the record but not
  // written, so the caller's value stays as it was.
  Record("OpenCopyTool", {source, text, std::to_string(songs.size()), panel,
                          out ? std::to_string(*out) : "null"});
}
