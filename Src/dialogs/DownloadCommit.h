// The one way every download dialog hands songs to the download module for
// the computer: check the folder, leave out the songs already downloaded or
// queued, store the choice, check the user's right, log, hand over (with or
// without a level per song) and report the charges. Also the steps that the
// downloads to the phone share. The dialog then closes, stays, or points the
// user at the folder, as its outcome says. The folder is checked and used
// as it resolves, so "a/../b" is stored as "b".
#pragma once

#include <string>
#include <vector>

#include "common/QualityLevel.h"
#include "WinDefs.h"

class CSongInfoBase;
class DownloadRequest;

struct DownloadCommit {
  // A commit of `songs` for `request`, with the folder the dialog holds.
  static DownloadCommit For(HWND owner, const std::string& save_path,
                            const DownloadRequest& request, std::vector<CSongInfoBase*> songs);

  HWND owner = nullptr;
  std::string save_path;
  std::vector<CSongInfoBase*> songs;
  // One level for every song, or one per song.
  std::vector<int> levels;
  // The level that is stored and whose right is checked.
  int level = kQualityHigh;
  // Named to the VIP observers when the right is refused.
  CSongInfoBase* first_song = nullptr;
  std::string source;
  bool list_request = false;
  // The module takes each song's level from `levels`.
  bool with_levels = false;
  bool report_charges = false;
  // From this many songs on, all of them already present is told to the user.
  size_t all_present_from = 2;
  // Without songs, stop once the folder is checked.
  bool stop_without_songs = true;
};

enum class CommitOutcome { kBadFolder, kNoSongs, kAllPresent, kRefused, kStarted };

struct CommitResult {
  CommitOutcome outcome = CommitOutcome::kNoSongs;
  // Songs handed to the download module.
  int handed_over = 0;
};

CommitResult CommitDownload(DownloadCommit commit);

// The steps of a download to the phone: the level and folder are stored,
// the pack source is recorded, and the request's songs are logged.
void SavePhoneDownloadSettings(int level, const std::string& save_path);
void RecordPackSource(const std::string& source);
void LogDownloadedRids(const std::vector<CSongInfoBase*>& songs);
// Reports each song at `level` to the charge data.
void ReportCharges(const std::vector<CSongInfoBase*>& songs, int level);
// Tells the phone manager that a download was handed over.
void PostPhoneDownloadDone(bool to_phone);
