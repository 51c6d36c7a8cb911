/*
 * Takes a filled commit through a chain of checks that each return early, so the outcome names the
 * stage that ended it. The folder comes first, then the songs split into those still to fetch and
 * those already present, then the user's right. HandOver and the charge reports work on the split
 * list, while the log names the commit's whole list. The functions at the end are the smaller
 * steps that a download to the phone uses instead of CommitDownload.
 */
#include "dialogs/DownloadCommit.h"

#include <utility>

#include "dialogs/DownloadDialogSupport.h"
#include "dialogs/DownloadRequest.h"
#include "channel/HostAccess.h"
#include "host/Log.h"
#include "jxmodandroid/IAndroidMgrDataObserver.h"
#include "ui/JxMessageBox.h"

namespace {

constexpr const char* kAllPresentText = "您选择的歌曲已下载完成，去下载频道看看。";
constexpr const char* kSectionLyric = "Lyric";
constexpr const char* kKeySaveCover = "SaveCover";

void SaveDownloadSettings(int level, const std::string& save_path) {
  host::ConfigBool(names::kSectionDownload, names::kKeyIsDownLyric, true);
  const bool cover = host::ConfigBool(names::kSectionDownload, names::kKeyIsDownCover, true);
  // The cover choice is mirrored from the download section into the lyric section, so both hold
  // the same value after a commit.
  host::SetConfigBool(kSectionLyric, kKeySaveCover, cover);
  host::SetConfigString(names::kSectionSetting, names::kKeySongPath, save_path);
  host::SetConfigInt(names::kSectionDownload, names::kKeyDownSongType, level);
}

void HandOver(IDownloadData& download, const DownloadCommit& commit,
              const SongClassification& classes) {
  download.SetSavePath(commit.save_path);
  if (commit.with_levels) {
    // The levels go over unfiltered while the songs are filtered, so the positions link the two:
    // with one level per song, position 3 belongs to levels[2].
    download.AddDownloadTasksWithLevels(classes.to_download, classes.positions, commit.levels,
                                        commit.source, commit.list_request);
  } else {
    download.AddDownloadTasks(classes.to_download, classes.positions, commit.source,
                              commit.list_request);
  }
  if (!commit.report_charges) return;
  // classes.levels runs parallel to to_download, unlike commit.levels, so the same index serves
  // both here.
  for (size_t i = 0; i < classes.to_download.size(); ++i) {
    ReportDownloadCharge(classes.to_download[i], download.GetFormatForLevel(classes.levels[i]));
  }
}

}  // namespace

DownloadCommit DownloadCommit::For(HWND owner, const std::string& save_path,
                                   const DownloadRequest& request,
                                   std::vector<CSongInfoBase*> songs) {
  // The levels stay empty here and must be filled before CommitDownload, because ClassifySongs
  // skips a song that has no level.
  DownloadCommit commit;
  commit.owner = owner;
  commit.save_path = save_path;
  commit.songs = std::move(songs);
  commit.first_song = request.FirstSong();
  commit.source = request.source();
  return commit;
}

// Taken by value because the folder check rewrites save_path to its resolved form, which the later
// steps then store and use.
CommitResult CommitDownload(DownloadCommit commit) {
  CommitResult result;
  if (!ValidateSavePath(commit.owner, commit.save_path)) {
    result.outcome = CommitOutcome::kBadFolder;
    return result;
  }
  if (commit.stop_without_songs && commit.songs.empty()) return result;

  const SongClassification classes = ClassifySongs(commit.songs, commit.levels);
  // With the default of 2, a single song already present shows no box: it runs on to kStarted with
  // handed_over at 0.
  if (commit.songs.size() >= commit.all_present_from && classes.to_download.empty()) {
    CJxMessageBox(300, 149).ShowMessageBox(commit.owner, kAllPresentText,
                                           names::kMessageBoxTitle, kJxBoxOk);
    result.outcome = CommitOutcome::kAllPresent;
    return result;
  }
  // Stored before the right is checked, so a refused download still leaves the chosen level and
  // folder behind.
  SaveDownloadSettings(commit.level, commit.save_path);
  if (!CheckQualityRight(commit.level, commit.first_song)) {
    result.outcome = CommitOutcome::kRefused;
    return result;
  }
  LogDownloadedRids(commit.songs);
  if (IDownloadData* download = host::Download()) HandOver(*download, commit, classes);
  PostPhoneDownloadDone(false);
  result.outcome = CommitOutcome::kStarted;
  result.handed_over = static_cast<int>(classes.to_download.size());
  return result;
}

void SavePhoneDownloadSettings(int level, const std::string& save_path) {
  host::SetConfigInt(names::kSectionDownload, names::kKeyDownSongType, level);
  host::SetConfigString(names::kSectionSetting, names::kKeySongPath, save_path);
}

void RecordPackSource(const std::string& source) {
  if (source.empty()) return;
  if (auto* pack = GetDataAs<IDownloadPackData>(names::kModDownloadPack))
    pack->SetPackSource(source, 1);
}

void LogDownloadedRids(const std::vector<CSongInfoBase*>& songs) {
  LogUserActMsg("RD_DOWNLOAD_MUSIC", JoinRids(songs), nullptr, false);
}

void ReportCharges(const std::vector<CSongInfoBase*>& songs, int level) {
  IDownloadData* download = host::Download();
  if (!download) return;
  // One level serves the whole list, so its format is looked up once before the loop.
  const int format_id = download->GetFormatForLevel(level);
  for (CSongInfoBase* song : songs) ReportDownloadCharge(song, format_id);
}

void PostPhoneDownloadDone(bool to_phone) {
  phone_events::PhoneNotice24.Post(0, to_phone);
}
