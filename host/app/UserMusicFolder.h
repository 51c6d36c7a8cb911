// The user's music folder: the one that the desktop's user-dirs.dirs names
// (XDG_MUSIC_DIR in $XDG_CONFIG_HOME, by default ~/.config), else ~/Music.
// The local library scans it when no --music is given, and downloads go to
// its UIDownload folder until a download dialog or --save-folder picks
// another.
#pragma once

#include <string>

class UserMusicFolder {
 public:
  static std::string Find();
  // The folder that `user_dirs` (the text of a user-dirs.dirs) names as
  // XDG_MUSIC_DIR, "$HOME" replaced by `home`; empty when it names none.
  static std::string FromUserDirs(const std::string& user_dirs, const std::string& home);
};
