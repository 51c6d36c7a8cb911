/*
 * Gives the local music list its defaulted constructor and destructor.
 */
#include "LocalMusicList.h"

CLocalMusicList::CLocalMusicList() = default;
CLocalMusicList::~CLocalMusicList() = default;
