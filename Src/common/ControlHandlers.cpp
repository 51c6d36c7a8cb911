#include "common/ControlHandlers.h"

#include "channel/ModuleEntryScope.h"

void CControlHandlers::Add(CControlUI* control, const std::string& type, Handler handler) {
  entries_.push_back(Entry{control, type, std::move(handler)});
}

void CControlHandlers::Forget(CControlUI* control) {
  std::erase_if(entries_, [control](const Entry& entry) { return entry.control == control; });
}

bool CControlHandlers::Dispatch(TNotifyUI& msg) const {
  for (const Entry& entry : entries_) {
    if (entry.control != msg.pSender || entry.type != msg.sType) continue;
    // A handler may close the dialog and this object with it: it runs from
    // a copy, and nothing of this object is touched after it. It may also run
    // a nested loop in which the module ends; what it belongs to is then
    // freed only once this entry returns.
    ModuleEntryScope scope;
    Handler handler = entry.handler;
    handler(msg);
    return true;
  }
  return false;
}
