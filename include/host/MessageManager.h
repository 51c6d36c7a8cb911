// The host's message manager: observers by name, messages sent at once or
// posted to the UI loop.
#pragma once

#include <string>

#include "IMessageObserver.h"

class IMessageManager {
 public:
  virtual ~IMessageManager() = default;
  virtual void RegisterObserver(const std::string& name, IMessageObserver* observer,
                                int kind) = 0;
  virtual void UnregisterObserver(const std::string& name, IMessageObserver* observer) = 0;
  // Delivers to every observer under `name` before it returns.
  virtual void SendObserverMessage(const std::string& name, int id,
                                   JxLib::ArgumentList& args) = 0;
  // Keeps a copy of `args` and delivers on the UI loop after `delay_ms`.
  virtual void PostObserverMessage(const std::string& name, int id, int delay_ms,
                                   JxLib::ArgumentList& args) = 0;
  virtual bool IsRegistered(const std::string& name, const IMessageObserver* observer) const = 0;
};

IMessageManager* AfxGetMessageManager();
