// Placeholder of the page CLocalMusicOpWnd; its page brings the behaviour.
#pragma once

class CLocalMusicOpWnd {
 public:
  CLocalMusicOpWnd();
  ~CLocalMusicOpWnd();
};
