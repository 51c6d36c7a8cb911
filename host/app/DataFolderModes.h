// The data folder is for its owner only: 0700, with every file directly in
// it 0600 (the stores and their -wal, -shm and -journal files, the logs, the
// catalogue's certificate and key, the lock). A folder that an older jxhost
// or another program left readable by others is tightened at start, before
// any store opens. Symbolic links and the subfolders (the catalogue's songs,
// the phone's copies) are left as they are: nobody else can reach them
// through a 0700 folder.
#pragma once

#include <string>

class DataFolderModes {
 public:
  // Empty when nothing had to change, else one line that says what did (or
  // what could not be changed).
  static std::string Tighten(const std::string& folder);
};
