// The concrete playable song.
#pragma once

#include "datadef/SongInfoBase.h"

class CPlaySongInfo : public CSongInfoBase {
 public:
  CPlaySongInfo() = default;
  explicit CPlaySongInfo(const CSongInfoBase& base) : CSongInfoBase(base) {}
  // Overridden so that a clone keeps this type; the caller owns the returned object.
  CSongInfoBase* Clone() const override { return new CPlaySongInfo(*this); }
};
