/*
 * Works on the one setting directly, without a copy in memory, so a new source replaces the one
 * before.
 */
#include "SimpleDownloadPack.h"

#include "host/ConfigManager.h"

namespace modules {

namespace {

constexpr char kSection[] = "jxhost.downloadpack";
constexpr char kKey[] = "source";

}  // namespace

std::string SimpleDownloadPack::source() const {
  // Starts empty, which is the result if the query sets nothing.
  std::string source;
  config_.QueryConfigString(kSection, kKey, source);
  return source;
}

void SimpleDownloadPack::SetPackSource(const std::string& source, int kind) {
  config_.SetConfigString(kSection, kKey, source, true);
}

}  // namespace modules
