/*
 * Gives the single-song dialog its defaulted constructor and destructor.
 */
#include "DownSingleSongDialog.h"

CDownSingleSongDialog::CDownSingleSongDialog() = default;
CDownSingleSongDialog::~CDownSingleSongDialog() = default;
