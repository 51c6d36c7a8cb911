#include "dialogs/DownSingleSongDialog.h"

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

CDownSingleSongDialog::CDownSingleSongDialog() {
  SetSkinFile(GetJxCurrentDir() + "skin\\base\\DownloadSingleSong.xml");
}

CDownSingleSongDialog::~CDownSingleSongDialog() = default;

void CDownSingleSongDialog::Serve(DownloadRequest request, CDownloadChannel* channel) {
  if (request.is_mv()) m_nDownSongType = kQualityMv;
  CWebDownloadDialog::Serve(std::move(request), channel);
}

void CDownSingleSongDialog::RequestSongResources() {
  const auto& songs = m_Request.songs();
  if (songs.size() != 1 || !songs.front()) return;
  if (IDownloadData* download = host::Download()) download->RequestSongRes(songs.front(), 0);
}

void CDownSingleSongDialog::StoreWindowInChannel(HWND hwnd) {
  if (m_pChannel) m_pChannel->m_hSingleSongDlgWnd = hwnd;
}

CDialogPageFolder& CDownSingleSongDialog::PageFolder() { return GetModuleState().single_song_folder; }

std::string CDownSingleSongDialog::GetPageFile() const {
  return m_nDownSongType == kQualityMv ? "download_single.html?downtype=mv"
                                       : "download_single.html";
}

void CDownSingleSongDialog::OnSongResReady(WPARAM wparam) {
  auto* song = reinterpret_cast<CSongInfoBase*>(wparam);
  if (!song) {
    JxLib::DiagnosticAssert("song", "CDownSingleSongDialog::OnSongResReady");
    return;
  }
  const CNetResourceSet* resources = song->GetNetResSet();
  m_pNetRes = resources ? std::make_unique<CNetResourceSet>(*resources) : nullptr;
}

std::string CDownSingleSongDialog::BuildMusicList() {
  const auto& songs = m_Request.songs();
  const CNetResourceSet* resources = songs.size() == 1 ? m_pNetRes.get() : nullptr;
  return BuildMusicListJson(
      songs, [resources](const CSongInfoBase&) { return resources; }, true);
}

CWebDownloadDialog::ParsedSongs CDownSingleSongDialog::ParseSongs(const CDownloadQuery& query) {
  ParsedSongs songs;
  for (PageSongItem& item : ParseSongItems(query)) {
    if (item.level >= 0) m_nDownSongType = item.level;
    if (item.song) songs.push_back(std::move(item.song));
  }
  return songs;
}

void CDownSingleSongDialog::DownloadSongs(const CDownloadQuery& query) {
  ReadSavePath(query);
  const ParsedSongs parsed = ParseSongs(query);
  DownloadCommit commit = CommitOf(RawSongs(parsed));
  commit.levels = {m_nDownSongType};
  commit.level = m_nDownSongType;
  commit.report_charges = m_nDownSongType != kQualityMv;
  if (CommitDownload(commit).outcome == CommitOutcome::kStarted) PostClose();
}

void CDownSingleSongDialog::DownloadSongsToPhone(const CDownloadQuery& query) {
  ReadSavePath(query);
  const ParsedSongs parsed = ParseSongs(query);
  if (!ValidateSavePathNow()) return;
  SavePhoneDownloadSettings(m_nDownSongType, m_strSavePath);
  if (!CheckQualityRight(m_nDownSongType, m_Request.FirstSong())) return;
  HandToPhone(RawSongs(parsed), m_nDownSongType, m_nDownSongType != kQualityMv);
}

void CDownSingleSongDialog::LogSetUp(const char* text) {
  WriteModuleLog(names::kLogCharge, 0, "CDownSingleSongDialog", "%s", text);
}
