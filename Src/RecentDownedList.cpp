/*
 * Supplies a defaulted constructor and destructor for a class without state.
 */
#include "RecentDownedList.h"

CRecentDownedList::CRecentDownedList() = default;
CRecentDownedList::~CRecentDownedList() = default;
