/*
 * Fills in missing titles and artists from file names of the form "artist - title". The work runs
 * as a chain of short tasks on the UI loop, each handling up to kSongsPerStep ids and posting the
 * next, so the loop stays free between them. Pausing cancels the pending task and keeps the
 * position. The number of names tried per day is held in the store's meta values, so the daily
 * limit lasts across restarts.
 */
#include "library/SongRecognizer.h"

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "jxlib/CodePage.h"
#include "library/LibrarySongs.h"
#include "library/LibraryStore.h"
#include "os/Time.h"
#include "os/UiLoop.h"

namespace modules {

namespace {

constexpr char kDayKey[] = "recognize_day";
constexpr char kCountKey[] = "recognize_count";
constexpr char kSeparator[] = " - ";

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

SongRecognizer::SongRecognizer(LibraryStore& store, os::UiLoop& loop, Delegate& delegate)
    : store_(store), loop_(loop), delegate_(delegate) {}

// The pending task captures this object and must not run after it is gone.
SongRecognizer::~SongRecognizer() { loop_.CancelTask(step_task_); }

void SongRecognizer::Start(std::vector<std::int64_t> ids) {
  ids_ = std::move(ids);
  next_ = 0;
  recognized_ = 0;
  PostStep();
}

void SongRecognizer::Pause() {
  loop_.CancelTask(step_task_);
  step_task_ = 0;
}

void SongRecognizer::Resume() { PostStep(); }

void SongRecognizer::Stop() { Finish(kStopped); }

// Splits at the first separator, so "A - B - C.mp3" gives the artist "A" and the title "B - C". A
// name without " - ", or with a blank side, gives false. sizeof counts the closing zero, hence the
// minus 1.
bool SongRecognizer::ParseFileName(const std::string& path, std::string& artist,
                                   std::string& title) {
  const std::string stem = ShownText(std::filesystem::path(path).stem().string());
  const size_t separator = stem.find(kSeparator);
  if (separator == std::string::npos) return false;
  artist = Trimmed(stem.substr(0, separator));
  title = Trimmed(stem.substr(separator + sizeof(kSeparator) - 1));
  return !artist.empty() && !title.empty();
}

// Cancelling first keeps at most one step pending, even if Resume is called twice.
void SongRecognizer::PostStep() {
  loop_.CancelTask(step_task_);
  step_task_ = loop_.PostTask([this] {
    step_task_ = 0;
    Step();
  });
}

void SongRecognizer::Step() {
  const std::string today = Today();
  // A count stored on another day is ignored, and the new day starts from 0.
  int used = store_.GetMeta(kDayKey) == today ? std::atoi(store_.GetMeta(kCountKey).c_str()) : 0;
  LibrarySongs& songs = delegate_.songs();
  std::string last_path;
  bool limit_reached = false;
  const size_t end = std::min(ids_.size(), next_ + kSongsPerStep);
  for (; next_ < end; ++next_) {
    LibrarySongs::Entry* entry = songs.FindById(ids_[next_]);
    // Songs that are gone or already have both title and artist cost nothing of the daily limit.
    if (!entry || (entry->titled && !entry->song->GetArtist().empty())) continue;
    if (used >= kDailyLimit) {
      limit_reached = true;
      break;
    }
    // Counted before parsing, so a name that cannot be split uses up one try as well.
    ++used;
    CPlaySongInfo& song = *entry->song;
    last_path = song.GetLocalRes()->GetPath();
    std::string artist;
    std::string title;
    if (!ParseFileName(last_path, artist, title)) continue;
    // Only what is missing is filled; a title or artist already there stays.
    if (!entry->titled) song.SetSongName(title);
    if (song.GetArtist().empty()) song.SetArtist(artist);
    entry->titled = true;
    store_.UpdateTags(entry->id, song.GetSongName(), song.GetArtist(), song.GetAlbum());
    songs.Regroup(*entry);
    ++recognized_;
  }
  store_.SetMeta(kDayKey, today);
  store_.SetMeta(kCountKey, std::to_string(used));
  if (limit_reached) return Finish(kLimitReached);
  delegate_.OnRecognizeProgress(last_path, recognized_);
  if (next_ >= ids_.size()) return Finish(kFinished);
  PostStep();
}

// Clears the work before telling the delegate, and the callers touch nothing afterwards, so the
// callback may start a new recognition.
void SongRecognizer::Finish(int reason) {
  loop_.CancelTask(step_task_);
  step_task_ = 0;
  ids_.clear();
  next_ = 0;
  delegate_.OnRecognizeFinished(reason, recognized_);
}

std::string SongRecognizer::Today() {
  const time_t now = static_cast<time_t>(os::NowSeconds());
  struct tm local {};
  localtime_r(&now, &local);
  char text[16];
  strftime(text, sizeof(text), "%Y%m%d", &local);
  return text;
}

}  // namespace modules
