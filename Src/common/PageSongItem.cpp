/*
 * Translates between page text and song data. ParseSongItem decodes one value, splits it into
 * fields, fills a song and finds the quality through QualityLevelOfName; a value without a usable
 * RID still returns its level.
 */
#include "common/PageSongItem.h"

#include <vector>

#include "datadef/PlaySongInfo.h"
#include "jxlib/CodePage.h"
#include "jxlib/StringUtil.h"
#include "jxlib/UrlEncode.h"

namespace {

// The index is the level, so the order must follow the quality constants, with an entry for each
// level below kQualityLevelCount.
constexpr const char* kLevelNames[] = {"流畅音质", "高品音质", "超品音质", "无损音质", "高清画质"};

enum Field { kName = 0, kArtist = 1, kAlbum = 2, kRid = 3, kQuality = 6 };

}  // namespace

std::string QualityLevelName(int level) {
  return level >= 0 && level < kQualityLevelCount ? kLevelNames[level] : "";
}

int QualityLevelOfName(const std::string& name) {
  for (int level = 0; level < kQualityLevelCount; ++level) {
    if (name == kLevelNames[level]) return level;
  }
  return -1;
}

PageSongItem ParseSongItem(const std::string& encoded_value) {
  const std::string value = Utf8ToAnsi(UrlEncode::Decode(encoded_value));
  std::vector<std::string> fields = SplitString(value, "\t");
  // A single field means TAB did not separate anything, so ";" is tried; otherwise semicolons stay
  // ordinary text.
  if (fields.size() == 1) fields = SplitString(value, ";");

  auto song = std::make_unique<CPlaySongInfo>();
  if (fields.size() > kName) song->SetSongName(fields[kName]);
  if (fields.size() > kArtist) song->SetArtist(fields[kArtist]);
  if (fields.size() > kAlbum) song->SetAlbum(fields[kAlbum]);
  // An RID without the prefix stays unset, and the check below then drops the song.
  if (fields.size() > kRid && StartsWithNoCase(fields[kRid], "music_"))
    song->SetRid(fields[kRid]);

  PageSongItem item;
  if (fields.size() > kQuality) item.level = QualityLevelOfName(fields[kQuality]);
  if (!song->GetRid().empty()) item.song = std::move(song);
  return item;
}
