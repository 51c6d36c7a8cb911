/*
 * Keeps no copy of the charge mode: each query and each change goes to the config manager, and
 * reports go only to the log.
 */
#include "SimpleCharge.h"

#include "host/ConfigManager.h"
#include "host/Log.h"

namespace modules {

namespace {

constexpr char kSection[] = "jxhost.charge";
constexpr char kKey[] = "enabled";

}  // namespace

void SimpleCharge::SetChargeEnabled(bool enabled) {
  config_.SetConfigBool(kSection, kKey, enabled);
}

bool SimpleCharge::IsChargeEnabled() {
  bool enabled = false;
  config_.GetConfigBool(kSection, kKey, enabled, false);
  return enabled;
}

void SimpleCharge::ReportCharge(const std::string& action, const std::string& text,
                                const std::string& rid, int kbps, const std::string& kind) {
  // The line carries the action, rid, kbps and kind; `text` is not part of it.
  WriteModuleLog("HostCharge.txt", 1, "modules::SimpleCharge::ReportCharge",
                 "action=%s rid=%s kbps=%d kind=%s", action.c_str(), rid.c_str(), kbps,
                 kind.c_str());
}

}  // namespace modules
