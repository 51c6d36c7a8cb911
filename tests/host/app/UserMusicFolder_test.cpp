// The music folder that the desktop's user-dirs.dirs names.
#include "UserMusicFolder.h"

#include <gtest/gtest.h>

namespace {

// Each row pairs the text of a user-dirs file with the folder expected for home /home/u, where an
// empty folder means no usable entry. The last assignment wins, and $HOME counts only as a whole
// name, so $HOMEWARD is refused.
TEST(UserMusicFolderTest, TheUserDirsFileNamesTheMusicFolder) {
  struct Case {
    const char* text;
    const char* folder;
  } cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_MUSIC_DIR=\"$HOME/音乐\"\n", "/home/u/音乐"},
      {"# written by xdg-user-dirs-update\n  XDG_MUSIC_DIR=\"/srv/music/\"\r\n", "/srv/music"},
      {"XDG_MUSIC_DIR=\"$HOME/A\"\nXDG_MUSIC_DIR=\"$HOME/B\"\n", "/home/u/B"},
      {"XDG_MUSIC_DIR=\"$HOME/Music/../Songs\"", "/home/u/Songs"},
      {"", ""},
      {"XDG_VIDEOS_DIR=\"$HOME/Videos\"\n", ""},
      {"#XDG_MUSIC_DIR=\"$HOME/Old\"\n", ""},
      {"XDG_MUSIC_DIR=$HOME/Unquoted\n", ""},
      {"XDG_MUSIC_DIR=\"relative/Music\"\n", ""},
      {"XDG_MUSIC_DIR=\"$HOMEWARD/Music\"\n", ""},
      {"XDG_MUSIC_DIR=\"\"\n", ""},
  };
  for (const Case& c : cases) {
    // The text is printed on failure because the loop goes on past a failed row.
    EXPECT_EQ(UserMusicFolder::FromUserDirs(c.text, "/home/u"), c.folder) << c.text;
  }
}

}  // namespace
