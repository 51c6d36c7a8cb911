// The message manager.
//
// OVERVIEW
// Observers register under a name; SendObserverMessage delivers to each of
// them before it returns, PostObserverMessage copies the arguments and
// delivers on the UI loop after the delay.
//
// GUARANTEES
//  - Registering or unregistering inside a callback is safe: a send walks a
//    snapshot, and skips observers unregistered since it started.
//  - An observer unregistered before a posted message arrives does not get
//    it; one registered after posting does (posted messages find their
//    observers when they are delivered).
//  - A posted message needs the UI loop; without one it is reported and
//    dropped. A message still queued when the manager goes away is dropped.
//  - Registering the same observer twice under one name is refused (with a
//    diagnostic).
//  - On destruction, names that still hold observers are reported.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/MessageManager.h"

class CMessageManager : public IMessageManager {
 public:
  CMessageManager() = default;
  CMessageManager(const CMessageManager&) = delete;
  CMessageManager& operator=(const CMessageManager&) = delete;
  ~CMessageManager() override;

  // IMessageManager:
  void RegisterObserver(const std::string& name, IMessageObserver* observer, int kind) override;
  void UnregisterObserver(const std::string& name, IMessageObserver* observer) override;
  void SendObserverMessage(const std::string& name, int id, JxLib::ArgumentList& args) override;
  void PostObserverMessage(const std::string& name, int id, int delay_ms,
                           JxLib::ArgumentList& args) override;

  int ObserverCount(const std::string& name) const;
  bool IsRegistered(const std::string& name, const IMessageObserver* observer) const override;
  // Names with observers, for diagnostics.
  std::vector<std::string> NamesWithObservers() const;

 private:
  struct Entry {
    IMessageObserver* observer;
    std::uint64_t generation;
  };
  std::map<std::string, std::vector<Entry>> observers_;
  std::uint64_t next_generation_ = 1;
  // Posted deliveries hold a weak reference, so that they end quietly when
  // the manager is gone.
  std::shared_ptr<CMessageManager*> self_ = std::make_shared<CMessageManager*>(this);
};
