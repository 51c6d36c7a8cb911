// The JSON answers of the download pages' "DGetMusicListInfo" and
// "DGetSavePosition" calls, in compact form. Texts the page shows as given
// are URL-encoded UTF-8.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CNetResourceSet;
class CSongInfoBase;
struct QualityFormatInfo;

// The resources of a song whose formats the page may list, or null.
using FormatSource = std::function<const CNetResourceSet*(const CSongInfoBase& song)>;

// {"musiclist":[{"name":..,"rid":..,"artist":..,"album":..,"artistid":..,
// "albumid":..,"musicformat":[..]|null,"mvformat":[..]|null}, ...]}, or ""
// without songs. "mvformat" is filled only with `with_mv`.
std::string BuildMusicListJson(const std::vector<CSongInfoBase*>& songs,
                               const FormatSource& formats, bool with_mv);

// The size text of a quality level, as the pages and the native dialog show
// it: "3.00 MB/320K/MP3", "30.0 MB/无损/APE", "50.0 MB/MKV".
std::string LevelSizeText(int level, const QualityFormatInfo& info);

// {"position":[{"pos":folder}, ..., {"defaultpos":default_folder}]}
std::string BuildSavePositionsJson(const std::vector<std::string>& history,
                                   const std::string& default_folder);
