/*
 * Delivers messages to observers that may register, unregister or send again from inside their
 * callbacks. Each name has a vector of slots, and a send walks it by index. While a send runs,
 * unregistering only nulls a slot and registering only appends, so the indices stay right; the
 * outermost SendScope then removes the nulls. A posted message takes the same path later, as a UI
 * loop task that calls SendObserverMessage.
 */
#include "core/MessageManager.h"

#include <algorithm>
#include <utility>

#include "JxLib/Diagnostics.h"
#include "os/UiLoop.h"

// Counts a send over one name's observers and closes the slots emptied
// meanwhile when the outermost send ends.
class CMessageManager::SendScope {
 public:
  explicit SendScope(Observers& observers) : observers_(observers) { ++observers_.sends_running; }
  SendScope(const SendScope&) = delete;
  SendScope& operator=(const SendScope&) = delete;
  // Runs also when an observer throws, so the counter cannot stay raised. With a send inside a
  // send the counter goes 1, 2, 1, 0, and the slots are closed only at 0.
  ~SendScope() {
    if (--observers_.sends_running > 0 || !observers_.has_empty_slots) return;
    std::erase(observers_.slots, nullptr);
    observers_.has_empty_slots = false;
  }

 private:
  // Stays valid when a callback registers new names, as inserting into a std::map does not move
  // its entries.
  Observers& observers_;
};

CMessageManager::~CMessageManager() {
  for (const std::string& name : NamesWithObservers()) {
    JxLib::DiagnosticAssert("observers left",
                            "CMessageManager: observers still registered under " + name);
  }
}

// The slow path of the inline Find. A miss leaves last_found_ as it was, which is still valid
// because entries are not erased.
CMessageManager::Observers* CMessageManager::FindAndRemember(const std::string& name) {
  auto found = observers_.find(name);
  if (found == observers_.end()) return nullptr;
  last_found_ = found;
  return &found->second;
}

const CMessageManager::Observers* CMessageManager::Find(const std::string& name) const {
  auto found = observers_.find(name);
  return found == observers_.end() ? nullptr : &found->second;
}

void CMessageManager::RegisterObserver(const std::string& name, IMessageObserver* observer,
                                       int kind) {
  if (!observer) {
    JxLib::DiagnosticAssert("observer", "CMessageManager::RegisterObserver: null for " + name);
    return;
  }
  // A nulled slot does not match, so an observer unregistered during a send may register again and
  // gets a new slot at the end.
  if (IsRegistered(name, observer)) {
    JxLib::DiagnosticAssert("registered twice",
                            "CMessageManager::RegisterObserver: already under " + name);
    return;
  }
  observers_[name].slots.push_back(observer);
}

void CMessageManager::UnregisterObserver(const std::string& name, IMessageObserver* observer) {
  Observers* observers = Find(name);
  // An unknown name or a null observer is ignored without a report, and so is an observer that is
  // not registered.
  if (!observers || !observer) return;
  auto slot = std::find(observers->slots.begin(), observers->slots.end(), observer);
  if (slot == observers->slots.end()) return;
  if (observers->sends_running == 0) {
    // No send holds an index into the vector now, so the later slots may move up.
    observers->slots.erase(slot);
    return;
  }
  *slot = nullptr;
  observers->has_empty_slots = true;
}

// Example: A, B and C are registered, and A's callback unregisters B and registers D. The slots
// become A, null, C, D with a count of 3, so C is called, B is skipped and D waits; afterwards A,
// C, D remain.
void CMessageManager::SendObserverMessage(const std::string& name, int id,
                                          JxLib::ArgumentList& args) {
  Observers* observers = Find(name);
  if (!observers) return;
  SendScope scope(*observers);
  // Observers registered during the send sit past `count` and wait for the
  // next message; the vector may grow, so each slot is read afresh.
  const std::size_t count = observers->slots.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (IMessageObserver* observer = observers->slots[i]) observer->OnMessage(id, args);
  }
}

void CMessageManager::PostObserverMessage(const std::string& name, int id, int delay_ms,
                                          JxLib::ArgumentList& args) {
  os::UiLoop* loop = os::UiLoop::Current();
  if (!loop) {
    JxLib::DiagnosticAssert("loop", "CMessageManager::PostObserverMessage: no UI loop; " +
                                        name + " message " + std::to_string(id) + " dropped");
    return;
  }
  // self_ holds the lasting strong reference, so lock() fails once the manager is destroyed and
  // the task does nothing.
  std::weak_ptr<CMessageManager*> manager = self_;
  loop->PostTask(
      [manager, name, id, copy = args]() mutable {
        if (std::shared_ptr<CMessageManager*> alive = manager.lock()) {
          (*alive)->SendObserverMessage(name, id, copy);
        }
      },
      delay_ms);
}

// Counts the filled slots only, so the number drops at once when an observer unregisters during a
// send.
int CMessageManager::ObserverCount(const std::string& name) const {
  const Observers* observers = Find(name);
  if (!observers) return 0;
  return static_cast<int>(std::count_if(observers->slots.begin(), observers->slots.end(),
                                        [](const IMessageObserver* o) { return o != nullptr; }));
}

bool CMessageManager::IsRegistered(const std::string& name,
                                   const IMessageObserver* observer) const {
  const Observers* observers = Find(name);
  // Without the null test, a null observer would match a slot emptied during a send.
  if (!observers || !observer) return false;
  return std::find(observers->slots.begin(), observers->slots.end(), observer) !=
         observers->slots.end();
}

std::vector<std::string> CMessageManager::NamesWithObservers() const {
  std::vector<std::string> names;
  for (const auto& [name, observers] : observers_) {
    // A name keeps its entry after its last observer left, so the entry alone proves nothing.
    if (ObserverCount(name) > 0) names.push_back(name);
  }
  return names;
}
