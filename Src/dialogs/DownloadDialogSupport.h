// What the download dialogs share: the page folder of their pages, the
// checks before a download (save folder, rights), the classification of
// songs already downloaded or queued, the charge report, the user query of
// the pages and the size texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "WinDefs.h"

class CSongInfoBase;

// The folder of the dialogs' pages, resolved once and kept; republished
// through the host when `file` is missing from it. Each dialog kind keeps its
// own cache.
class CDialogPageFolder {
 public:
  // folder + "\" + file.
  std::string GetDialogPagePath(const std::string& file);

 private:
  std::string folder_;
};

// True when the download may go on; tells the user why not otherwise (boxes
// owned by `owner`). The folder is trimmed and resolved lexically first
// (NormalizePath). One with a control character or with bytes that are not
// UTF-8, a relative one and one the file system cannot name (a name over 255
// bytes, a path over 4095) are refused before anything is made. May create
// the folder when the user agrees. On success `save_path` holds the folder as
// resolved, so that what is stored and used is what was checked.
bool ValidateSavePath(HWND owner, std::string& save_path);

// True when the user may download `level`; refusals ask the VIP observers to
// show their guide or purchase window for `first_song`.
bool CheckQualityRight(int level, CSongInfoBase* first_song);

// The bit rate that the charge report names for a format id.
int ChargeKbpsForFormat(int format_id);
// Reports one downloaded song to the charge data.
void ReportDownloadCharge(CSongInfoBase* song, int format_id);

// "500 KB", "3.00 MB", "50.0 MB".
std::string FormatFileSize(std::uint32_t bytes);

// The songs of a request that still need downloading: a song already
// downloaded at its level is left out; one already queued is started again
// and left out. `levels` gives each song's level (one entry for all songs,
// or one per song).
struct SongClassification {
  std::vector<CSongInfoBase*> to_download;
  // 1-based positions in the request.
  std::vector<int> positions;
  std::vector<int> levels;
};
SongClassification ClassifySongs(const std::vector<CSongInfoBase*>& songs,
                                 const std::vector<int>& levels);

// The user part of the pages' queries ("uid=...&name=...&pwd=...&sid=...
// &devid=..."), or "devid=..." without a user. Never logged.
std::string BuildUserQuery(bool with_nickname);

// "RID:music_1,music_2" over the songs' RIDs.
std::string JoinRids(const std::vector<CSongInfoBase*>& songs);
