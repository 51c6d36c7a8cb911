// Sends one observer message from a host module to every observer registered
// under `observer`, before it returns.
#pragma once

#include "JxLib/Variant.h"

namespace modules {

void Notify(const char* observer, int id, JxLib::ArgumentList args = {});

}  // namespace modules
