#include "core/HostServices.h"

#include <string>
#include <type_traits>

#include "JxLib/Diagnostics.h"
#include "core/ConfigStore.h"
#include "core/DataManager.h"
#include "core/MessageManager.h"

namespace {

IDataManager* g_data = nullptr;
IMessageManager* g_messages = nullptr;
IConfigManager* g_config = nullptr;

template <typename Service>
Service& StandIn(const char* accessor) {
  // Each Service type gets its own copy of these statics, so the report comes once per service.
  static bool reported = false;
  if (!reported) {
    reported = true;
    JxLib::DiagnosticAssert("installed", std::string(accessor) +
                                             ": host services not installed; using a stand-in");
  }
  // CConfigStore has no default constructor, so it needs a branch that passes a path.
  if constexpr (std::is_same_v<Service, CConfigStore>) {
    static CConfigStore store(":memory:");
    return store;
  } else {
    static Service service;
    return service;
  }
}

}  // namespace

namespace core {

void InstallHostServices(IDataManager* data, IMessageManager* messages,
                         IConfigManager* config) {
  g_data = data;
  g_messages = messages;
  g_config = config;
}

void RemoveHostServices() { InstallHostServices(nullptr, nullptr, nullptr); }

}  // namespace core

IDataManager* AfxGetDataManager() {
  return g_data ? g_data : &StandIn<CDataManager>("AfxGetDataManager");
}

IMessageManager* AfxGetMessageManager() {
  return g_messages ? g_messages : &StandIn<CMessageManager>("AfxGetMessageManager");
}

IConfigManager* AfxGetConfigManager() {
  return g_config ? g_config : &StandIn<CConfigStore>("AfxGetConfigManager");
}
