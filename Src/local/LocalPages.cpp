/*
 * Picks the local page from the notice setting and the song count, and builds the phone keys.
 */
#include "local/LocalPages.h"

#include <charconv>

#include "channel/HostAccess.h"
#include "IDownloadDataObserver.h"
#include "datadef/SongInfoBase.h"
#include "ui/TabLayout.h"

bool ShouldShowLocalEmptyWnd() {
  if (!host::ConfigBool(names::kSectionApp, names::kKeyShowLocalNotice, true)) return false;
  ILocalMusicData* local = host::LocalMusic();
  // Without the local music module the library counts as empty.
  return !local || local->GetSongCount() <= 0;
}

void SwitchLocalPage() {
  auto* tabs = host::FindMain<CTabLayoutUI>(names::kRightTabs);
  if (!tabs) return;
  const std::string page =
      ShouldShowLocalEmptyWnd() ? names::kPageLocalEmpty : names::kPageLocalMusic;
  // The page is selected before the refresh event names it to the listeners.
  tabs->SelectItem(page);
  download_events::PageRefresh(page);
}

std::string SongPhoneKey(const CSongInfoBase* song) {
  std::string key;
  AppendSongPhoneKey(key, song);
  return key;
}

void AppendSongPhoneKey(std::string& out, const CSongInfoBase* song) {
  if (!song || !song->GetLocalRes()) return;
  const CLocalResource* local = song->GetLocalRes();
  // The path stands in for an empty rid: rid "123" with 4096 bytes gives "123.4096".
  out += song->GetRid().empty() ? local->GetPath() : song->GetRid();
  out += '.';
  // The full size: a cast to int would give files above 2 GB a wrong key.
  char size[24];
  // A 64-bit number needs at most 20 characters with its sign, so the conversion cannot run out of
  // room.
  const auto written = std::to_chars(size, size + sizeof(size),
                                     static_cast<long long>(local->GetFileSize()));
  out.append(size, written.ptr);
}
