#include "SimpleNetCheck.h"

#include "JxModSynlist/ICheckNetObserver.h"
#include "host/ConfigManager.h"

namespace modules {

namespace {

constexpr char kSection[] = "jxhost.netcheck";
constexpr char kKey[] = "offline";

}  // namespace

void SimpleNetCheck::SetConnected(bool connected) {
  if (connected == IsConnected()) return;
  config_.SetConfigBool(kSection, kKey, !connected);
  net_check_events::NetCheckResult(connected);
}

bool SimpleNetCheck::IsConnected() {
  bool offline = false;
  config_.GetConfigBool(kSection, kKey, offline, false);
  return !offline;
}

}  // namespace modules
