// Installs the services that AfxGetDataManager, AfxGetMessageManager and
// AfxGetConfigManager return. The host installs them before it loads the
// module and removes them after it unloaded it. Until then (or after) the
// accessors answer with empty stand-ins (no modules, no observers, an
// in-memory configuration) and report it once, so that nothing dereferences
// null.
#pragma once

class IDataManager;
class IMessageManager;
class IConfigManager;

namespace core {

void InstallHostServices(IDataManager* data, IMessageManager* messages,
                         IConfigManager* config);
void RemoveHostServices();

}  // namespace core
