#include "DownloadEmptyWnd.h"

CDownloadEmptyWnd::CDownloadEmptyWnd() = default;
CDownloadEmptyWnd::~CDownloadEmptyWnd() = default;
