#include "LocalMusicTitleWnd.h"

CLocalMusicTitleWnd::CLocalMusicTitleWnd() = default;
CLocalMusicTitleWnd::~CLocalMusicTitleWnd() = default;
