// The reference host's data modules, registered under the names the module
// looks up.
#pragma once

class CDataManager;

namespace modules {

class ModuleSet {
 public:
  ModuleSet();
  ModuleSet(const ModuleSet&) = delete;
  ModuleSet& operator=(const ModuleSet&) = delete;
  ~ModuleSet();

  void RegisterAll(CDataManager& data);
};

}  // namespace modules
