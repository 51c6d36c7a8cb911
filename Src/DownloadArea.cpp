#include "DownloadArea.h"

CDownloadArea::CDownloadArea() = default;
CDownloadArea::~CDownloadArea() = default;
