/*
 * Gives the downloading list its defaulted constructor and destructor.
 */
#include "DownloadingList.h"

CDownloadingList::CDownloadingList() = default;
CDownloadingList::~CDownloadingList() = default;
