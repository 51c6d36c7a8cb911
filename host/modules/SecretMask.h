// Masks what must never reach a log: the value of every "name=value" (a
// query) and "name":value (JSON) whose name says password, token, secret or
// session ("pwd", "password", "access_token", "sid", ...) becomes "***".
// The page-view stand-in passes every text it logs through it.
#pragma once

#include <string>

namespace modules {

std::string MaskSecrets(const std::string& text);

}  // namespace modules
