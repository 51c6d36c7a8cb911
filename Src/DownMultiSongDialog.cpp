/*
 * Runs the download page for a pack of songs: it requests their resources, builds the page's JSON
 * song list and turns the page's calls into download tasks or a transfer to the phone. Resources
 * arrive in OnSongResReady and are kept in m_vecNetRes, where BuildMusicList looks them up. Both
 * computer downloads, of chosen songs and of free songs, fill m_vecLevels, classify the songs and
 * end in HandOver. That function reads m_vecLevels by position, so it must be filled before the
 * call.
 */
#include "DownMultiSongDialog.h"

#include "DownloadChannel.h"
#include "DownloadDialogSupport.h"
#include "DownloadPageJson.h"
#include "DownloadQuery.h"
#include "HostAccess.h"
#include "JxLib/Diagnostics.h"
#include "datadef/SongInfoBase.h"
#include "host/Log.h"
#include "jxlib/JxPath.h"
#include "jxlib/StringUtil.h"

namespace {

constexpr const char* kPackTitle = "打包下载";

// The static is built on first use and shared by every dialog of this class, so its state outlasts
// a single dialog.
CDialogPageFolder& SharedPageFolder() {
  static CDialogPageFolder folder;
  return folder;
}

}  // namespace

CDownMultiSongDialog::CDownMultiSongDialog() {
  SetSkinFile(GetJxCurrentDir() + "skin\\base\\DownloadMultiSong.xml");
}

CDownMultiSongDialog::~CDownMultiSongDialog() = default;

void CDownMultiSongDialog::ResetPageFolderForTesting() { SharedPageFolder().ResetForTesting(); }

void CDownMultiSongDialog::RequestSongResources() {
  if (IDownloadData* download = host::Download())
    download->RequestSongListRes(m_Request.songs(), 0);
}

void CDownMultiSongDialog::StoreWindowInChannel(HWND hwnd) {
  if (m_pChannel) m_pChannel->m_hMultiSongDlgWnd = hwnd;
}

CDialogPageFolder& CDownMultiSongDialog::PageFolder() { return SharedPageFolder(); }

void CDownMultiSongDialog::OnSkinReady() {
  m_pTitle = FindControl("text_title");
  // Without a source the title keeps the text the skin gave it.
  if (m_pTitle && !m_Request.source().empty()) m_pTitle->SetText(kPackTitle);
}

// `wparam` carries a pointer to the song list. The resource sets are copied out of it, so the list
// need not outlive this call.
void CDownMultiSongDialog::OnSongResReady(WPARAM wparam) {
  const auto* songs = reinterpret_cast<const std::vector<CSongInfoBase*>*>(wparam);
  if (!songs) {
    JxLib::DiagnosticAssert("songs", "CDownMultiSongDialog::OnSongResReady");
    return;
  }
  for (const CSongInfoBase* song : *songs) {
    if (song && song->GetNetResSet()) m_vecNetRes.push_back(*song->GetNetResSet());
  }
}

std::string CDownMultiSongDialog::BuildMusicList() {
  // The returned pointer leads into m_vecNetRes and holds only until that vector changes. A song
  // whose resources have not arrived gets null.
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
  // Levels left from an earlier call would shift every position against the new songs.
  m_vecLevels.clear();
  for (PageSongItem& item : ParseSongItems(query)) {
    // An item without both a RID and a music quality is dropped whole, so
    // that levels and songs stay matched by position.
    if (!item.song) continue;
    // An item out of range skips both pushes. If the second of three items fails, two levels and
    // two songs remain, and index 1 means the third item in both.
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
  // A prefix match, since the call carries its parameters as well. False tells the caller that the
  // call was not handled here.
  if (!StartsWith(call, "DDownFree")) return false;
  DownloadFreeSongs(CDownloadQuery(call));
  LogABActMsg("ENTRY_DOWNLOAD:DownloadOnlyFree", nullptr);
  return true;
}

// Final step of both computer downloads. The settings are saved before the quality right is
// checked, so they persist even when the right is refused; either way the dialog closes.
void CDownMultiSongDialog::HandOver(const std::vector<CSongInfoBase*>& logged,
                                    const SongClassification& classes) {
  SaveDownloadSettings(m_nDownSongType);
  if (!CheckQualityRight(m_nDownSongType, m_Request.FirstSong())) {
    PostClose();
    return;
  }
  LogDownloadedRids(logged);
  IDownloadData* download = host::Download();
  if (download) {
    download->SetSavePath(m_strSavePath);
    // `positions` ties each song in `to_download` to its entry in m_vecLevels, because songs left
    // out by the classification still have a level there.
    download->AddDownloadTasksWithLevels(classes.to_download, classes.positions, m_vecLevels,
                                         m_Request.source(), false);
  }
  // `levels` runs parallel to `to_download`. Without the download service the loop does not run,
  // so no charge is reported for tasks that were not added.
  for (size_t i = 0; i < classes.to_download.size() && download; ++i)
    ReportDownloadCharge(classes.to_download[i], download->GetFormatForLevel(classes.levels[i]));
  PostPhoneDownloadDone();
  PostClose();
}

void CDownMultiSongDialog::DownloadSongs(const CDownloadQuery& query) {
  ReadSavePath(query);
  const ParsedSongs parsed = ParseSongs(query);
  // A rejected path, like an empty selection, returns without closing, so the dialog stays open.
  if (!ValidateSavePathNow()) return;
  if (parsed.empty()) return;

  const std::vector<CSongInfoBase*> songs = RawSongs(parsed);
  const SongClassification classes = ClassifySongs(songs, m_vecLevels);
  if (classes.to_download.empty()) {
    ShowAlreadyDownloaded();
    return;
  }
  HandOver(songs, classes);
}

void CDownMultiSongDialog::DownloadFreeSongs(const CDownloadQuery& query) {
  ReadSavePath(query);
  std::vector<CSongInfoBase*> free_songs;
  for (CSongInfoBase* song : m_Request.songs()) {
    // The charge is a bit mask: one set bit of kSongChargeNotFree is enough to leave the song out.
    if (song && !(song->GetSongCharge() & kSongChargeNotFree)) free_songs.push_back(song);
  }
  if (!ValidateSavePathNow()) return;

  // One level per free song, so the module finds each one by its position.
  m_vecLevels.assign(free_songs.size(), kQualityHigh);
  const SongClassification classes = ClassifySongs(free_songs, {kQualityHigh});
  // Having no free songs at all is not the same as having them all already: it goes on to HandOver
  // with empty lists, which still saves the settings and closes.
  if (!free_songs.empty() && classes.to_download.empty()) {
    ShowAlreadyDownloaded();
    return;
  }
  HandOver(free_songs, classes);
}

void CDownMultiSongDialog::DownloadSongsToPhone(const CDownloadQuery& query) {
  ReadSavePath(query);
  const ParsedSongs parsed = ParseSongs(query);
  // A refusal here leaves the dialog open and saves nothing, while a refusal after
  // SavePhoneSettings closes it.
  if (!CheckQualityRight(m_nDownSongType, m_Request.FirstSong())) return;
  if (!ValidateSavePathNow()) return;
  SavePhoneSettings(kQualityHigh);
  if (!CheckQualityRight(m_nDownSongType, m_Request.FirstSong())) {
    PostClose();
    return;
  }
  SetPackSourceIfAny();
  LogDownloadedRids(m_Request.songs());
  host::SetConfigBool(names::kSectionDownload, names::kKeyDownload2Phone, true);
  const std::vector<CSongInfoBase*> songs = RawSongs(parsed);
  if (IDownloadData* download = host::Download()) {
    int out = -1;
    // The phone transfer uses kQualityHigh for the whole batch; the levels parsed from the page
    // are not passed on.
    download->DownloadToPhone(songs, kQualityHigh, m_Request.source(), out, "");
  }
  ReportCharges(songs, kQualityHigh);
  PostClose();
}
