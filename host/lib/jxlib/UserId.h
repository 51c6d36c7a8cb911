// The device id that pages receive to tell installations apart.
#pragma once

#include <cstddef>

namespace UserId {

// Writes a stable device id (16 lowercase hex digits: FNV-1a 64 of
// /etc/machine-id, or of the host name when that is missing) as a
// zero-terminated text, truncated to size - 1 characters. A null buffer or a
// size of 0 writes nothing.
void GetUserID(char* buffer, size_t size);

}  // namespace UserId
