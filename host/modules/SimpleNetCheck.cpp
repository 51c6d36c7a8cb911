/*
 * Answers from one stored flag and tells observers when it flips.
 */
#include "SimpleNetCheck.h"

#include "ObserverNotify.h"
#include "host/ConfigManager.h"

namespace modules {

namespace {

constexpr char kSection[] = "jxhost.netcheck";
constexpr char kKey[] = "offline";
constexpr char kNetObserver[] = "modsyslist_4";
constexpr int kMsgNetCheckResult = 0;

}  // namespace

void SimpleNetCheck::SetConnected(bool connected) {
  // Setting the present state again neither stores nor announces anything.
  if (connected == IsConnected()) return;
  // Stored inverted, and before the message, so that an observer calling IsConnected gets the new
  // answer.
  config_.SetConfigBool(kSection, kKey, !connected);
  Notify(kNetObserver, kMsgNetCheckResult, {connected});
}

bool SimpleNetCheck::IsConnected() {
  bool offline = false;
  config_.GetConfigBool(kSection, kKey, offline, false);
  return !offline;
}

}  // namespace modules
