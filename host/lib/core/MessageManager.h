// The message manager.
//
// OVERVIEW
// Observers register under a name; SendObserverMessage delivers to each of
// them before it returns, PostObserverMessage copies the arguments and
// delivers on the UI loop after the delay.
//
// GUARANTEES
//  - Registering or unregistering inside a callback is safe: a send walks the
//    observers that were registered when it started, in order, and skips
//    those unregistered since (even when registered anew meanwhile).
//  - An observer unregistered before a posted message arrives does not get
//    it; one registered after posting does (posted messages find their
//    observers when they are delivered).
//  - A posted message needs the UI loop; without one it is reported and
//    dropped. A message still queued when the manager goes away is dropped.
//  - Registering the same observer twice under one name is refused (with a
//    diagnostic).
//  - On destruction, names that still hold observers are reported.
//
// COST
// A send looks its name up once (the last name is remembered, as senders
// repeat one name in bursts) and walks the observers in place: nothing is
// copied or allocated. An observer unregistered during a send leaves an
// empty slot that is closed when the last send over that name returns.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "JxLib/SameText.h"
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
  struct Observers {
    // Null slots are observers unregistered during a send.
    std::vector<IMessageObserver*> slots;
    int sends_running = 0;
    bool has_empty_slots = false;
  };
  class SendScope;

  // Names stay once seen (there are a handful), so that an entry outlives
  // every send that walks it.
  Observers* Find(const std::string& name) {
    if (last_found_ != observers_.end() && JxLib::SameText(last_found_->first, name)) {
      return &last_found_->second;
    }
    return FindAndRemember(name);
  }
  Observers* FindAndRemember(const std::string& name);
  const Observers* Find(const std::string& name) const;

  std::map<std::string, Observers> observers_;
  std::map<std::string, Observers>::iterator last_found_ = observers_.end();
  // Posted deliveries hold a weak reference, so that they end quietly when
  // the manager is gone.
  std::shared_ptr<CMessageManager*> self_ = std::make_shared<CMessageManager*>(this);
};
