/*
 * Opens a music file with TagLib, sets its title, artist and album, and saves it. All three are
 * set on each call, so the caller must also pass the texts that did not change.
 */
#include "library/TagWriter.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include "library/LegacyTagText.h"

namespace modules {

bool TagWriter::Write(const std::string& path, const std::string& title,
                      const std::string& artist, const std::string& album) {
  LegacyTagText::Install();
  // The false skips the audio properties, which writing tags does not need.
  TagLib::FileRef file(path.c_str(), false);
  if (file.isNull() || !file.tag()) return false;
  file.tag()->setTitle(TagLib::String(title, TagLib::String::UTF8));
  file.tag()->setArtist(TagLib::String(artist, TagLib::String::UTF8));
  file.tag()->setAlbum(TagLib::String(album, TagLib::String::UTF8));
  return file.save();
}

}  // namespace modules
