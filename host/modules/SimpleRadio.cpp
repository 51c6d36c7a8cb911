/*
 * Stores the latest flag in memory only, for modal() to return.
 */
#include "SimpleRadio.h"

namespace modules {

void SimpleRadio::SetModalFlag(bool modal) { modal_ = modal; }

}  // namespace modules
