// JSON text of values whose strings may hold any bytes. nlohmann's dump
// throws on a string that is not UTF-8, and a file name from a GBK archive
// is such a string; every JSON the host writes or sends goes through here,
// so that such a name is shown decoded (ShownText) instead of ending the
// program.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

// Compact JSON of `value`. Strings that are not UTF-8 are written as
// ShownText reads them.
std::string DumpJson(const nlohmann::json& value);
