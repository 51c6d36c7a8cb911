// A song as a download page names it in a page call ("s1", "s2" ...): the
// value is URL-encoded UTF-8 with fields separated by TAB (or ";"): name,
// artist, album, RID, two unread fields, quality name. Also the names the
// pages show for the quality levels.
#pragma once

#include <memory>
#include <string>

#include "common/QualityLevel.h"

class CSongInfoBase;

// "流畅音质" ... "高清画质"; "" outside 0..4.
std::string QualityLevelName(int level);
// The level of a name, or -1 when it is none of the five.
int QualityLevelOfName(const std::string& name);

struct PageSongItem {
  // Null when the item carries no RID that starts with "music_".
  std::unique_ptr<CSongInfoBase> song;
  // The level of field 6, or -1 when the field is missing or unknown.
  int level = -1;
};

PageSongItem ParseSongItem(const std::string& encoded_value);
