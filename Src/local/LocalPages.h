// Which local page is in front, and how the phone manager names songs;
// shared by the local music views and the downloaded list.
#pragma once

#include <string>

class CSongInfoBase;

// The empty local page is shown while the notice is on and the library has
// no song.
bool ShouldShowLocalEmptyWnd();
// Selects "localemptywnd" or "localmusicpanel" and tells the pages.
void SwitchLocalPage();
// "<rid or path>.<file size>"; "" for a song without a local file.
std::string SongPhoneKey(const CSongInfoBase* song);
// Appends the song's key to `out` (nothing for a song without a local file).
void AppendSongPhoneKey(std::string& out, const CSongInfoBase* song);
