/*
 * Derives an id by hashing a text that identifies the machine and writes it as hex into the
 * caller's buffer. Nothing is stored: each call reads the seed again, so the id changes when the
 * seed does.
 */
#include "jxlib/UserId.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "jxlib/StringUtil.h"

namespace UserId {
namespace {

std::uint64_t Fnv1a64(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : text) {
    // Without the cast a signed char would be sign-extended and change the upper hash bits.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string DeviceSeed() {
  std::ifstream file("/etc/machine-id");
  std::string machine_id;
  if (file && std::getline(file, machine_id)) {
    machine_id = TrimString(machine_id);
    if (!machine_id.empty())
      return machine_id;
  }
  // Zeroed and passed one byte short, so the name stays terminated even when it is cut.
  char host[256] = {};
  if (gethostname(host, sizeof(host) - 1) == 0)
    return host;
  return std::string();
}

}  // namespace

void GetUserID(char* buffer, size_t size) {
  if (!buffer || size == 0)
    return;
  char id[17];
  std::snprintf(id, sizeof(id), "%016llx",
                static_cast<unsigned long long>(Fnv1a64(DeviceSeed())));
  size_t length = std::min(std::strlen(id), size - 1);
  std::memcpy(buffer, id, length);
  buffer[length] = '\0';
}

}  // namespace UserId
