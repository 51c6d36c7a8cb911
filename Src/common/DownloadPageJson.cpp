/*
 * Turns songs, their resources and save folders into the JSON text the download pages read. Song
 * and folder texts pass through PageText, while format names and sizes are only converted to
 * UTF-8. A song's formats come from the caller's FormatSource and get their size text from
 * LevelSizeText. Both builders collect an array first, then wrap it in a root object and dump it.
 */
#include "common/DownloadPageJson.h"

#include <nlohmann/json.hpp>

#include "dialogs/DownloadDialogSupport.h"
#include "channel/HostAccess.h"
#include "JxLib/Diagnostics.h"
#include "common/PageSongItem.h"
#include "datadef/SongInfoBase.h"
#include "jxlib/CodePage.h"
#include "jxlib/StringUtil.h"
#include "jxlib/UrlEncode.h"

namespace {

// Keys keep the order the pages were written against.
using Json = nlohmann::ordered_json;

// The video formats, best first.
constexpr int kMvFormatFirst = 15;
constexpr int kMvFormatLast = 10;

std::string PageText(const std::string& text) { return UrlEncode::Encode(AnsiToUtf8(text)); }

// `fallback` carries its own slash, so both results slot in the same way: 192 gives "/192K", a
// bitrate of 0 gives for example "/320K".
std::string BitrateText(int bitrate, const char* fallback) {
  return bitrate == 0 ? fallback : "/" + std::to_string(bitrate) + "K";
}

Json FormatEntry(const std::string& name, const std::string& size) {
  Json entry;
  entry["name"] = AnsiToUtf8(name);
  entry["size"] = AnsiToUtf8(size);
  return entry;
}

Json MusicFormats(const CNetResourceSet& resources) {
  Json formats;  // null until a level is offered
  IDownloadData* download = host::Download();
  if (!download) return formats;
  // Best level first, and the list keeps that order. Levels without a matching resource are left
  // out, and the first push_back turns the null value into an array.
  for (int level : {kQualityLossless, kQualitySuper, kQualityHigh, kQualityFluent}) {
    QualityFormatInfo info;
    if (!resources.FindFormat(download->GetFormatForLevel(level), info)) continue;
    formats.push_back(FormatEntry(QualityLevelName(level), LevelSizeText(level, info)));
  }
  return formats;
}

Json MvFormats(const CNetResourceSet& resources) {
  Json formats;
  for (int format = kMvFormatFirst; format >= kMvFormatLast; --format) {
    QualityFormatInfo info;
    if (!resources.FindFormat(format, info)) continue;
    formats.push_back(
        FormatEntry(QualityLevelName(kQualityMv), LevelSizeText(kQualityMv, info)));
    // Only the best format found is offered, so the array holds at most one entry: with 13 and 11
    // present, 13 is listed.
    break;
  }
  return formats;
}

}  // namespace

std::string LevelSizeText(int level, const QualityFormatInfo& info) {
  std::string text = FormatFileSize(info.size);
  switch (level) {
    case kQualityLossless: return text + "/无损/APE";
    case kQualitySuper: return text + BitrateText(info.bitrate, "/320K") + "/MP3";
    case kQualityHigh: return text + BitrateText(info.bitrate, "/128K") + "/MP3";
    case kQualityMv: return text + "/MKV";
    default: return text + "/WMA";
  }
}

std::string BuildMusicListJson(const std::vector<CSongInfoBase*>& songs,
                               const FormatSource& formats, bool with_mv) {
  // No songs gives an empty string rather than an empty list; a vector holding only null pointers
  // still yields {"musiclist":[]}.
  if (songs.empty()) return "";
  Json list = Json::array();
  for (const CSongInfoBase* song : songs) {
    if (!song) {
      JxLib::DiagnosticAssert("song", "BuildMusicListJson");
      continue;
    }
    Json entry;
    entry["name"] = PageText(song->GetSongName());
    entry["rid"] = PageText(song->GetRid());
    entry["artist"] = PageText(song->GetArtist());
    entry["album"] = PageText(song->GetAlbum());
    entry["artistid"] = StringFormat("%d", song->GetArtistId());
    entry["albumid"] = StringFormat("%d", song->GetAlbumId());
    const CNetResourceSet* resources = formats ? formats(*song) : nullptr;
    // Null stands for a song without resources as well as for one where no level matched.
    entry["musicformat"] = resources ? MusicFormats(*resources) : Json();
    entry["mvformat"] = resources && with_mv ? MvFormats(*resources) : Json();
    list.push_back(std::move(entry));
  }
  Json root;
  root["musiclist"] = std::move(list);
  // The replace handler swaps invalid UTF-8 for U+FFFD, where the default handler would throw.
  return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string BuildSavePositionsJson(const std::vector<std::string>& history,
                                   const std::string& default_folder) {
  Json positions = Json::array();
  // The inner braces form a key and value pair, so each entry becomes an object instead of an
  // array.
  for (const std::string& folder : history) positions.push_back(Json{{"pos", PageText(folder)}});
  positions.push_back(Json{{"defaultpos", PageText(default_folder)}});
  Json root;
  root["position"] = std::move(positions);
  return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}
