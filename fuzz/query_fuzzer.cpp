// The arguments of a download page call and the songs it names, on arbitrary
// text. Besides the sanitizers, it checks what the dialogs rely on: every
// parsed key is found again whatever its case, numbers stay in range, and a
// song comes back only with a catalogue RID and a known quality or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/DownloadQuery.h"
#include "common/PageSongItem.h"
#include "datadef/SongInfoBase.h"
#include "jxlib/StringUtil.h"

namespace {

void CheckQuery(const std::string& call) {
  const CDownloadQuery query(call);
  for (const auto& [key, value] : query.values()) {
    if (key != Str2Lower(key)) std::abort();
    if (query.Get(Str2Upper(key)) != value) std::abort();
    query.GetInt(key);
    query.GetText(key);
  }
  query.GetInt("n");
  query.GetText("pos");
}

void CheckSongItem(const std::string& value) {
  const PageSongItem item = ParseSongItem(value);
  if (item.level < -1 || item.level > kQualityMv) std::abort();
  if (item.level >= 0 && QualityLevelOfName(QualityLevelName(item.level)) != item.level) {
    std::abort();
  }
  if (item.song && !StartsWithNoCase(item.song->GetRid(), "music_")) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckQuery(text);
  CheckSongItem(text);
  // The song items as the dialogs meet them: values of a call.
  const CDownloadQuery query(text);
  for (const auto& [key, value] : query.values()) CheckSongItem(value);
  return 0;
}
