/*
 * Derives the files a song offers from one table of levels and the song's length, so that sizes,
 * names and choices agree wherever they are computed. FormatsOf walks kLevelFormats and is the
 * base of the rest: ParseResourceName, ChooseFormat and FillResources work on its result. The
 * songs are set in the constructor and no method changes them, so a pointer from Find stays good
 * as long as the catalogue object.
 */
#include "SongCatalogue.h"

#include <algorithm>
#include <cstdlib>

#include "datadef/SongInfoBase.h"

namespace modules {

namespace {

// Row order matters in the table of these: levels ascend and the AAC row, marked by level -1,
// comes last; ChooseFormat relies on both.
struct LevelFormat {
  int level;
  int format_id;
  int kbps;
  const char* extension;
};

// Level 4 is the MV; the cloud song's AAC has no level.
constexpr LevelFormat kLevelFormats[] = {
    {0, 1, 96, ".wma"},    {1, 2, 128, ".mp3"},    {2, 6, 320, ".mp3"},
    {3, 8, 1000, ".ape"},  {4, 15, 2000, ".mkv"},  {-1, SongCatalogue::kAacFormat, 96, ".m4a"},
};

// MP3 files are whole frames of 3 bytes per kbps (48 kHz, 24 ms a frame);
// every file is sized as its bit rate over the song's length.
std::int64_t FileSize(int kbps, int seconds, int format_id) {
  // A rate of kbps * 1000 / 8 bytes a second is kbps * 125; the cast comes first so that the
  // product is computed in 64 bits.
  const std::int64_t bytes = static_cast<std::int64_t>(kbps) * 125 * seconds;
  if (format_id != 2 && format_id != 6) return bytes;
  const std::int64_t frame = 3 * kbps;
  // Integer division drops the last partial frame: 128 kbps for 2 seconds is 32000 bytes, which
  // holds 83 frames of 384, so the size is 31872.
  return bytes / frame * frame;
}

CatalogueFormat MakeFormat(const LevelFormat& entry, int seconds) {
  CatalogueFormat format;
  format.format_id = entry.format_id;
  format.level = entry.level;
  format.kbps = entry.kbps;
  format.size = FileSize(entry.kbps, seconds, entry.format_id);
  format.extension = entry.extension;
  return format;
}

// Values follow the field order of CatalogueSong. A cloud song with no levels offers just the AAC
// file, and a song with level 4 alone offers just its MV.
std::vector<CatalogueSong> ShippedSongs() {
  return {
      {"music_1001", "晴天", "周杰伦", "叶惠美", 0, false, 36, {0, 1, 2, 3, 4}},
      {"music_1002", "后来", "刘若英", "我等你", 0, false, 30, {0, 1, 2}},
      {"music_1003", "平凡之路", "朴树", "猎户星座", 0, false, 28, {1, 2}},
      {"music_1004", "月亮代表我的心", "邓丽君", "岛国之情歌第四集", 0, false, 24, {0, 1}},
      {"music_1005", "小幸运", "田馥甄", "我的少女时代", kSongChargeNotFree, false, 32,
       {1, 2, 3}},
      {"music_1006", "Bohemian Rhapsody", "Queen", "A Night at the Opera", kSongChargeNotFree,
       false, 40, {1, 2, 3, 4}},
      {"music_1007", "云端的歌", "云上乐队", "云端", 0, true, 26, {}},
      {"music_1008",
       "一首名字非常非常长的歌曲用来看列表和对话框里的省略号是否正确（现场版）",
       "一位名字也相当长的歌手与他的乐队", "很长很长的专辑名字", 0, false, 20, {1, 2}},
      {"music_1009", "Café Déjà Vu", "Zoë Ångström", "Crème Brûlée", 0, false, 22, {0, 1, 2}},
      {"music_1010", "夜に駆ける", "YOASOBI", "THE BOOK", 0, false, 25, {1, 2, 3}},
      {"music_1011", "Short", "Tiny Band", "Singles", 0, false, 2, {1}},
      {"music_1012", "演唱会现场", "五月天", "MV 精选", 0, false, 12, {4}},
  };
}

}  // namespace

SongCatalogue::SongCatalogue(std::vector<CatalogueSong> songs) : songs_(std::move(songs)) {}

const SongCatalogue& SongCatalogue::Shipped() {
  // Built on the first call and kept until the program ends, so the reference may be stored.
  static const SongCatalogue catalogue(ShippedSongs());
  return catalogue;
}

int SongCatalogue::FormatForLevel(int level) {
  for (const LevelFormat& entry : kLevelFormats) {
    if (entry.level == level) return entry.format_id;
  }
  // No row of the table has format id 0, so it marks an unknown level.
  return 0;
}

std::string SongCatalogue::ResourceName(const std::string& rid, const CatalogueFormat& format) {
  return rid + "_" + std::to_string(format.format_id) + format.extension;
}

bool SongCatalogue::ParseResourceName(const std::string& name, CatalogueFormat& format) const {
  const size_t dot = name.rfind('.');
  // The rid may contain underscores itself, so the last one before the dot is the separator:
  // "music_1001_2.mp3" splits into "music_1001" and "2".
  const size_t underscore = name.rfind('_', dot);
  if (dot == std::string::npos || underscore == std::string::npos) return false;
  const CatalogueSong* song = Find(name.substr(0, underscore));
  if (!song) return false;
  const std::string id_text = name.substr(underscore + 1, dot - underscore - 1);
  char* end = nullptr;
  const long id = std::strtol(id_text.c_str(), &end, 10);
  if (id_text.empty() || *end != '\0') return false;
  for (const CatalogueFormat& offered : FormatsOf(*song)) {
    // strtol also takes forms such as "02" or "+2"; building the name again and comparing refuses
    // them, along with a wrong extension.
    if (offered.format_id == id && ResourceName(song->rid, offered) == name) {
      format = offered;
      return true;
    }
  }
  return false;
}

const CatalogueSong* SongCatalogue::Find(const std::string& rid) const {
  auto it = std::find_if(songs_.begin(), songs_.end(),
                         [&rid](const CatalogueSong& song) { return song.rid == rid; });
  return it == songs_.end() ? nullptr : &*it;
}

std::vector<CatalogueFormat> SongCatalogue::FormatsOf(const CatalogueSong& song) const {
  std::vector<CatalogueFormat> formats;
  for (const LevelFormat& entry : kLevelFormats) {
    // Results come in table order, whatever the order of song.levels.
    const bool offered = entry.level < 0 ? song.cloud
                                         : std::find(song.levels.begin(), song.levels.end(),
                                                     entry.level) != song.levels.end();
    if (offered) formats.push_back(MakeFormat(entry, song.seconds));
  }
  return formats;
}

bool SongCatalogue::ChooseFormat(const CatalogueSong& song, int level,
                                 CatalogueFormat& out) const {
  const std::vector<CatalogueFormat> formats = FormatsOf(song);
  const CatalogueFormat* best = nullptr;
  for (const CatalogueFormat& format : formats) {
    if (format.level < 0) continue;
    // Music levels never fall back to the MV, nor the MV to music.
    if ((format.level == 4) != (level == 4)) continue;
    // Only a strictly nearer level replaces the best, so a tie keeps the lower one: asked for 2
    // with 1 and 3 on offer, it picks 1.
    if (!best || std::abs(format.level - level) < std::abs(best->level - level)) best = &format;
  }
  // The AAC row is last in the table, so back() finds it when the song has one.
  if (!best && !formats.empty() && formats.back().level < 0 && level != 4) best = &formats.back();
  if (!best) return false;
  out = *best;
  return true;
}

void SongCatalogue::FillResources(CSongInfoBase& song) const {
  const CatalogueSong* entry = Find(song.GetRid());
  // An unknown rid leaves the record as it was.
  if (!entry) return;
  CNetResourceSet set;
  set.SetRid(entry->rid);
  for (const CatalogueFormat& format : FormatsOf(*entry)) {
    if (format.level < 0) {
      const CNetResource aac(format.kbps, static_cast<std::uint32_t>(format.size));
      song.SetAAC(&aac);
      continue;
    }
    set.AddFormat(format.format_id, static_cast<std::uint32_t>(format.size), format.kbps);
  }
  song.SetNetResSet(&set);
  song.SetCloudSong(entry->cloud);
  song.SetSongCharge(entry->charge);
}

}  // namespace modules
