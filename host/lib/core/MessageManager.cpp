#include "core/MessageManager.h"

#include <algorithm>
#include <utility>

#include "JxLib/Diagnostics.h"
#include "os/UiLoop.h"

CMessageManager::~CMessageManager() {
  for (const std::string& name : NamesWithObservers()) {
    JxLib::DiagnosticAssert("observers left",
                            "CMessageManager: observers still registered under " + name);
  }
}

void CMessageManager::RegisterObserver(const std::string& name, IMessageObserver* observer,
                                       int kind) {
  if (!observer) {
    JxLib::DiagnosticAssert("observer", "CMessageManager::RegisterObserver: null for " + name);
    return;
  }
  if (IsRegistered(name, observer)) {
    JxLib::DiagnosticAssert("registered twice",
                            "CMessageManager::RegisterObserver: already under " + name);
    return;
  }
  observers_[name].push_back(Entry{observer, next_generation_++});
}

void CMessageManager::UnregisterObserver(const std::string& name, IMessageObserver* observer) {
  auto found = observers_.find(name);
  if (found == observers_.end()) return;
  std::erase_if(found->second, [observer](const Entry& entry) { return entry.observer == observer; });
  if (found->second.empty()) observers_.erase(found);
}

void CMessageManager::SendObserverMessage(const std::string& name, int id,
                                          JxLib::ArgumentList& args) {
  auto found = observers_.find(name);
  if (found == observers_.end()) return;
  const std::vector<Entry> snapshot = found->second;
  for (const Entry& entry : snapshot) {
    // Looked up again for each observer: an earlier one may have unregistered
    // (and even destroyed) it, or registered it anew.
    auto current = observers_.find(name);
    if (current == observers_.end()) return;
    const bool still_there =
        std::any_of(current->second.begin(), current->second.end(), [&entry](const Entry& e) {
          return e.observer == entry.observer && e.generation == entry.generation;
        });
    if (still_there) entry.observer->OnMessage(id, args);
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
  std::weak_ptr<CMessageManager*> manager = self_;
  loop->PostTask(
      [manager, name, id, copy = args]() mutable {
        if (std::shared_ptr<CMessageManager*> alive = manager.lock()) {
          (*alive)->SendObserverMessage(name, id, copy);
        }
      },
      delay_ms);
}

int CMessageManager::ObserverCount(const std::string& name) const {
  auto found = observers_.find(name);
  return found == observers_.end() ? 0 : static_cast<int>(found->second.size());
}

bool CMessageManager::IsRegistered(const std::string& name,
                                   const IMessageObserver* observer) const {
  auto found = observers_.find(name);
  if (found == observers_.end()) return false;
  return std::any_of(found->second.begin(), found->second.end(),
                     [observer](const Entry& entry) { return entry.observer == observer; });
}

std::vector<std::string> CMessageManager::NamesWithObservers() const {
  std::vector<std::string> names;
  for (const auto& [name, entries] : observers_) {
    if (!entries.empty()) names.push_back(name);
  }
  return names;
}
