// Observer of the network check ("modsyslist_4"): only id 0. Senders:
// `net_check_events::Name(arguments)`.
#pragma once

#include "ObserverProtocol.h"

// A single row, one bool under id 0, feeds the enum, the dispatcher and the sender. A list built
// by hand must hold a real bool: ReadValue reports an int 1 and yields false.
#define JX_CHECK_NET_MESSAGES(X) X(0, NetCheckResult, (bool connected))

enum class CheckNetMessage : int { JX_CHECK_NET_MESSAGES(JX_OBSERVER_ENUM) };

class ICheckNetConnectObserver : public IMessageObserver {
 public:
  JX_OBSERVER_DISPATCHER(ICheckNetConnectObserver,
                         JX_CHECK_NET_MESSAGES, JxLib::ReportUnknownMessage)
};

JX_OBSERVER_SENDERS(net_check_events,
                    ICheckNetConnectObserver, "modsyslist_4", JX_CHECK_NET_MESSAGES)
