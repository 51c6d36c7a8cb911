// Placeholder of the page CLocalMusicTitleWnd; its page brings the behaviour.
#pragma once

class CLocalMusicTitleWnd {
 public:
  CLocalMusicTitleWnd();
  ~CLocalMusicTitleWnd();
};
