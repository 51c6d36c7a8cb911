// Counts the bench binary's heap allocations (its operator new is replaced),
// so that a scenario can tell how many allocations a piece of work makes.
#pragma once

#include <cstdint>

std::uint64_t AllocationCount();
