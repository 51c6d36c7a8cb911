// Placeholder of the page CLocalMusicList; its page brings the behaviour.
#pragma once

class CLocalMusicList {
 public:
  CLocalMusicList();
  ~CLocalMusicList();
};
