// Recognition of song information: songs without a title or an artist get
// them from a file name of the form "Artist - Title". It works through its
// songs in steps posted to the UI loop, so that it can pause, resume and
// stop, and it keeps to a limit of kDailyLimit songs a day, counted in the
// library store across runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace os {
class UiLoop;
}

namespace modules {

class LibrarySongs;
class LibraryStore;

class SongRecognizer {
 public:
  static constexpr int kDailyLimit = 3000;
  static constexpr size_t kSongsPerStep = 200;
  enum Reason { kFinished = 0, kStopped = 1, kLimitReached = 2 };

  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual LibrarySongs& songs() = 0;
    virtual void OnRecognizeProgress(const std::string& path, int count) = 0;
    virtual void OnRecognizeFinished(int reason, int count) = 0;
  };

  SongRecognizer(LibraryStore& store, os::UiLoop& loop, Delegate& delegate);
  SongRecognizer(const SongRecognizer&) = delete;
  SongRecognizer& operator=(const SongRecognizer&) = delete;
  ~SongRecognizer();

  void Start(std::vector<std::int64_t> ids);
  void Pause();
  void Resume();
  void Stop();

  // Splits "Artist - Title.ext" into its parts, decoded as the names shown
  // are; false for other names.
  static bool ParseFileName(const std::string& path, std::string& artist, std::string& title);

 private:
  void Step();
  void PostStep();
  void Finish(int reason);
  // Today as the loop's clock tells it, in local time (yyyymmdd).
  static std::string Today();

  LibraryStore& store_;
  os::UiLoop& loop_;
  Delegate& delegate_;
  std::vector<std::int64_t> ids_;
  size_t next_ = 0;
  int recognized_ = 0;
  std::uint64_t step_task_ = 0;
};

}  // namespace modules
