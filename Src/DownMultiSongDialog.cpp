#include "DownMultiSongDialog.h"

CDownMultiSongDialog::CDownMultiSongDialog() = default;
CDownMultiSongDialog::~CDownMultiSongDialog() = default;
