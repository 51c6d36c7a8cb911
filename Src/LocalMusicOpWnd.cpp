/*
 * Gives this local music window its defaulted constructor and destructor.
 */
#include "LocalMusicOpWnd.h"

CLocalMusicOpWnd::CLocalMusicOpWnd() = default;
CLocalMusicOpWnd::~CLocalMusicOpWnd() = default;
