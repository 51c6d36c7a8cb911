/*
 * Downloads several songs, each at its own quality, as the page's calls ask. ParseSongs or
 * DownloadFreeSongs fills m_vecLevels in step with the song vector, and CommitAtOwnLevels hands
 * both to CommitDownload, so nothing may reorder or filter one without the other. Resources that
 * arrive for the songs are copied into m_vecNetRes, from which BuildMusicList tells the page the
 * formats.
 */
#include "dialogs/DownMultiSongDialog.h"

#include <utility>

#include "channel/DownloadChannel.h"
#include "dialogs/DownloadDialogSupport.h"
#include "common/DownloadPageJson.h"
#include "common/DownloadQuery.h"
#include "channel/HostAccess.h"
#include "JxLib/Diagnostics.h"
#include "channel/ModuleState.h"
#include "datadef/SongInfoBase.h"
#include "host/Log.h"
#include "jxlib/JxPath.h"
#include "jxlib/StringUtil.h"

CDownMultiSongDialog::CDownMultiSongDialog() {
  SetSkinFile(GetJxCurrentDir() + "skin\\base\\DownloadMultiSong.xml");
}

CDownMultiSongDialog::~CDownMultiSongDialog() = default;

void CDownMultiSongDialog::RequestSongResources() {
  if (IDownloadData* download = host::Download())
    download->RequestSongListRes(m_Request.songs(), 0);
}

void CDownMultiSongDialog::StoreWindowInChannel(HWND hwnd) {
  if (m_pChannel) m_pChannel->m_hMultiSongDlgWnd = hwnd;
}

CDialogPageFolder& CDownMultiSongDialog::PageFolder() { return GetModuleState().multi_song_folder; }

void CDownMultiSongDialog::OnSkinReady() {
  m_pTitle = FindControl("text_title");
  if (m_pTitle && !m_Request.source().empty()) m_pTitle->SetText(kPackDownloadTitle);
}

void CDownMultiSongDialog::OnSongResReady(WPARAM wparam) {
  const auto* songs = reinterpret_cast<const std::vector<CSongInfoBase*>*>(wparam);
  if (!songs) {
    JxLib::DiagnosticAssert("songs", "CDownMultiSongDialog::OnSongResReady");
    return;
  }
  for (const CSongInfoBase* song : *songs) {
    // The copies are appended, so a second delivery for the same RID stays behind the first.
    if (song && song->GetNetResSet()) m_vecNetRes.push_back(*song->GetNetResSet());
  }
}

std::string CDownMultiSongDialog::BuildMusicList() {
  // Matches by RID and takes the first copy found; a song with no delivered resources gets null.
  // The pointer leads into m_vecNetRes and holds only until that vector grows.
  auto formats = [this](const CSongInfoBase& song) -> const CNetResourceSet* {
    for (const CNetResourceSet& resources : m_vecNetRes) {
      if (resources.GetRid() == song.GetRid()) return &resources;
    }
    return nullptr;
  };
  // The multi-song page offers no MV download, so "mvformat" stays null.
  return BuildMusicListJson(m_Request.songs(), formats, false);
}

CWebDownloadDialog::ParsedSongs CDownMultiSongDialog::ParseSongs(const CDownloadQuery& query) {
  ParsedSongs songs;
  m_vecLevels.clear();
  for (PageSongItem& item : ParseSongItems(query)) {
    // An item without both a RID and a music quality is dropped whole, so
    // that levels and songs stay matched by position.
    if (!item.song) continue;
    // Only levels 0 to 3 pass; an MV item with level 4 is dropped before either vector gets an
    // entry.
    if (item.level < kQualityFluent || item.level > kQualityLossless) {
      JxLib::DiagnosticAssert("quality", "CDownMultiSongDialog::ParseSongs");
      continue;
    }
    m_vecLevels.push_back(item.level);
    songs.push_back(std::move(item.song));
  }
  return songs;
}

bool CDownMultiSongDialog::HandleOwnCall(const std::string& call) {
  // Returning false tells the caller that the call is not one of this dialog's own.
  if (!StartsWith(call, "DDownFree")) return false;
  DownloadFreeSongs(CDownloadQuery(call));
  LogABActMsg("ENTRY_DOWNLOAD:DownloadOnlyFree", nullptr);
  return true;
}

void CDownMultiSongDialog::CommitAtOwnLevels(std::vector<CSongInfoBase*> songs,
                                             bool stop_without_songs) {
  DownloadCommit commit = CommitOf(std::move(songs));
  commit.levels = m_vecLevels;
  commit.level = m_nDownSongType;
  commit.with_levels = true;
  commit.report_charges = true;
  commit.all_present_from = 1;
  commit.stop_without_songs = stop_without_songs;
  const CommitOutcome outcome = CommitDownload(commit).outcome;
  // Other outcomes keep the dialog open, so the user can correct the input and try again.
  if (outcome == CommitOutcome::kStarted || outcome == CommitOutcome::kRefused) PostClose();
}

void CDownMultiSongDialog::DownloadSongs(const CDownloadQuery& query) {
  ReadSavePath(query);
  const ParsedSongs parsed = ParseSongs(query);
  // RawSongs gives plain pointers to the songs that `parsed` holds, so `parsed` has to live until
  // the commit returns.
  CommitAtOwnLevels(RawSongs(parsed), true);
}

void CDownMultiSongDialog::DownloadFreeSongs(const CDownloadQuery& query) {
  ReadSavePath(query);
  std::vector<CSongInfoBase*> free_songs;
  for (CSongInfoBase* song : m_Request.songs()) {
    // The charge is a bit mask; a song counts as free when the kSongChargeNotFree bit is clear,
    // whatever other bits are set.
    if (song && !(song->GetSongCharge() & kSongChargeNotFree)) free_songs.push_back(song);
  }
  // One level per free song, so the module finds each one by its position.
  m_vecLevels.assign(free_songs.size(), kQualityHigh);
  CommitAtOwnLevels(std::move(free_songs), false);
}

void CDownMultiSongDialog::DownloadSongsToPhone(const CDownloadQuery& query) {
  ReadSavePath(query);
  const ParsedSongs parsed = ParseSongs(query);
  // A refusal here leaves the dialog open, while a refusal at the second check, after the settings
  // are saved, closes it.
  if (!CheckQualityRight(m_nDownSongType, m_Request.FirstSong())) return;
  if (!ValidateSavePathNow()) return;
  SavePhoneDownloadSettings(kQualityHigh, m_strSavePath);
  if (!CheckQualityRight(m_nDownSongType, m_Request.FirstSong())) {
    PostClose();
    return;
  }
  // The phone gets every parsed song at kQualityHigh; the levels in m_vecLevels play no part.
  HandToPhone(RawSongs(parsed), kQualityHigh, true);
}
