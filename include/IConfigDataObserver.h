// Observer of the configuration ("modConfigOb"), ids 0 to 6. The only
// interface that inherits IMessageObserver virtually. Senders:
// `config_events::Name(arguments)`.
#pragma once

#include <string>

#include "ObserverProtocol.h"

// One row per message: id, name and parameter list. The enum, the dispatcher and the senders below
// are all given this table, so a message is added or changed here alone. The parentheses keep a
// list's commas inside one macro argument.
#define JX_CONFIG_MESSAGES(X)                                  \
  X(0, ConfigChanged, (std::string section, std::string key)) \
  X(1, ConfigNotice1, ())                                     \
  X(2, ConfigNotice2, ())                                     \
  X(3, ConfigNotice3, ())                                     \
  X(4, ConfigNotice4, (void* pointer))                        \
  X(5, ConfigNotice5, (void* pointer))                        \
  X(6, ConfigNotice6, (void* pointer, int value))

enum class ConfigMessage : int { JX_CONFIG_MESSAGES(JX_OBSERVER_ENUM) };

// Because the base is virtual, a static_cast cannot lead from an IMessageObserver pointer back to
// this class.
class IConfigDataObserver : public virtual IMessageObserver {
 public:
  JX_OBSERVER_DISPATCHER(IConfigDataObserver, JX_CONFIG_MESSAGES, JxLib::IgnoreUnknownMessage)
};

JX_OBSERVER_SENDERS(config_events, IConfigDataObserver, "modConfigOb", JX_CONFIG_MESSAGES)
