/*
 * Hands each message to the message manager and keeps no state.
 */
#include "ObserverNotify.h"

#include "host/MessageManager.h"

namespace modules {

void Notify(const char* observer, int id, JxLib::ArgumentList args) {
  AfxGetMessageManager()->SendObserverMessage(observer, id, args);
}

}  // namespace modules
