#include "DownloadedEmptyWnd.h"

CDownloadedEmptyWnd::CDownloadedEmptyWnd() = default;
CDownloadedEmptyWnd::~CDownloadedEmptyWnd() = default;
