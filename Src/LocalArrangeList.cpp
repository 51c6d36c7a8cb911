/*
 * Gives the arrange list its defaulted constructor and destructor.
 */
#include "LocalArrangeList.h"

CLocalArrangeList::CLocalArrangeList() = default;
CLocalArrangeList::~CLocalArrangeList() = default;
