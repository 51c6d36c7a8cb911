// The file name of a download: "artist - title" plus the format's extension,
// made safe for the file system. Separators, reserved and control characters
// would let a song name point outside the save folder; a long name is cut at
// a character boundary so that numbered variants and ".part" still fit.
#pragma once

#include <string>

class CSongInfoBase;

namespace modules {

class TaskFileName {
 public:
  static std::string For(const CSongInfoBase& song, const std::string& extension);
  static std::string Safe(const std::string& name);
};

}  // namespace modules
