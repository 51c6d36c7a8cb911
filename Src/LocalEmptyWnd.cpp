/*
 * Gives the empty-library page its defaulted constructor and destructor.
 */
#include "LocalEmptyWnd.h"

CLocalEmptyWnd::CLocalEmptyWnd() = default;
CLocalEmptyWnd::~CLocalEmptyWnd() = default;
