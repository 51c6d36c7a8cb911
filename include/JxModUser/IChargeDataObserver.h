// Observer of the charge data ("modUser_4"), ids 0 to 3; ids 2 and 3 are
// those the module never overrides. Senders: `charge_events::Name(arguments)`.
#pragma once

#include <vector>

#include "ObserverProtocol.h"

#define JX_CHARGE_MESSAGES(X)                                                \
  X(0, ChargeInfoReady, ())                                                 \
  X(1, ChargeInfoChanged, ())                                               \
  X(2, ChargeNotice2, (int value, bool flag, std::vector<int> items))       \
  X(3, ChargeNotice3, (int value, bool flag, std::vector<int> items))

enum class ChargeMessage : int { JX_CHARGE_MESSAGES(JX_OBSERVER_ENUM) };

class IChargeDataObserver : public IMessageObserver {
 public:
  JX_OBSERVER_DISPATCHER(IChargeDataObserver, JX_CHARGE_MESSAGES, JxLib::ReportUnknownMessage)
};

JX_OBSERVER_SENDERS(charge_events, IChargeDataObserver, "modUser_4", JX_CHARGE_MESSAGES)
