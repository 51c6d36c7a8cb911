#include "SimpleNetCheck.h"

namespace modules {

bool SimpleNetCheck::IsConnected() { return true; }

}  // namespace modules
