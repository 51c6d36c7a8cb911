/*
 * Fills a track record from a music file. The extension picks the format code and rules out other
 * files before anything is opened; then TagLib supplies the audio properties and the tag texts.
 * When Read returns false, the record's format has already been overwritten, but its tags and
 * properties are untouched.
 */
#include "library/TagReader.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/wavfile.h>

#include <filesystem>
#include <map>

#include "datadef/LocalResource.h"
#include "jxlib/StringUtil.h"
#include "library/LegacyTagText.h"

namespace modules {

namespace {

// A tag of nothing but white space becomes empty, so ShownName falls back to the file name. The
// true asks for UTF-8.
std::string FieldText(const TagLib::String& text) { return text.stripWhiteSpace().to8Bit(true); }

}  // namespace

int TagReader::FormatOf(const std::string& path) {
  static const std::map<std::string, int> kFormats = {
      {".mp3", kFormatMp3}, {".mp2", kFormatMp3}, {".mp1", kFormatMp3},
      {".flac", kFormatFlac}, {".ape", kFormatApe}, {".wav", kFormatWave},
      {".wma", kFormatWma}, {".ogg", kFormatOgg}, {".m4a", kFormatM4a},
      {".tta", kFormatTta},
  };
  auto found = kFormats.find(Str2Lower(std::filesystem::path(path).extension().string()));
  return found == kFormats.end() ? 0 : found->second;
}

bool TagReader::Read(TrackRecord& track) {
  track.format = FormatOf(track.path);
  if (track.format == 0) return false;
  LegacyTagText::Install();
  TagLib::FileRef file(track.path.c_str(), true, TagLib::AudioProperties::Average);
  const TagLib::AudioProperties* properties = file.isNull() ? nullptr : file.audioProperties();
  // Refused only when both values are missing: a file with length 0 but a bit rate of 128 still
  // passes.
  if (!properties || (properties->lengthInMilliseconds() <= 0 && properties->bitrate() <= 0)) {
    return false;
  }
  track.length_ms = properties->lengthInMilliseconds();
  track.bit_rate_kbps = properties->bitrate();
  track.sample_rate_hz = properties->sampleRate();
  const TagLib::Tag* tag = file.tag();
  // A WAV file's own tag is its ID3v2 chunk; older tools wrote RIFF INFO.
  auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file.file());
  // The INFO tag replaces an absent or empty ID3v2 tag as a whole; fields of the two are not
  // mixed.
  if (wav && (!tag || tag->isEmpty()) && wav->hasInfoTag()) tag = wav->InfoTag();
  if (tag) {
    track.title = FieldText(tag->title());
    track.artist = FieldText(tag->artist());
    track.album = FieldText(tag->album());
  }
  return true;
}

}  // namespace modules
