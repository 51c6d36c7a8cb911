/*
 * Decides whether the local tab shows the empty-library page or the music list, switches to it,
 * and builds a key for a song from its identity and file size.
 */
#include "LocalPages.h"

#include "HostAccess.h"
#include "datadef/SongInfoBase.h"
#include "jxlib/StringUtil.h"
#include "ui/TabLayout.h"

bool ShouldShowLocalEmptyWnd() {
  // With the notice turned off, the music list is shown even for an empty library.
  if (!host::ConfigBool(names::kSectionApp, names::kKeyShowLocalNotice, true)) return false;
  ILocalMusicData* local = host::LocalMusic();
  // A missing service counts as an empty library.
  return !local || local->GetSongCount() <= 0;
}

void SwitchLocalPage() {
  auto* tabs = host::FindMain<CTabLayoutUI>(names::kRightTabs);
  if (!tabs) return;
  const std::string page =
      ShouldShowLocalEmptyWnd() ? names::kPageLocalEmpty : names::kPageLocalMusic;
  tabs->SelectItem(page);
  // Sent after the tab switch, so observers refresh the page that is now selected.
  host::Send(names::kObsDownload, names::kMsgPageRefresh, {JxLib::Variant(page)});
}

std::string SongPhoneKey(const CSongInfoBase* song) {
  if (!song || !song->GetLocalRes()) return "";
  const CLocalResource* local = song->GetLocalRes();
  // RID "123" and 4096 bytes give "123.4096"; a song without a RID uses its file path instead.
  const std::string& id = song->GetRid().empty() ? local->GetPath() : song->GetRid();
  // The full size: a cast to int would give files above 2 GB a wrong key.
  return StringFormat("%s.%lld", id.c_str(), static_cast<long long>(local->GetFileSize()));
}
