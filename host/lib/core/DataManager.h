// Data modules by name. The manager does not own the modules.
#pragma once

#include <map>
#include <string>

#include "host/DataManager.h"

class CDataManager : public IDataManager {
 public:
  CDataManager() = default;
  CDataManager(const CDataManager&) = delete;
  CDataManager& operator=(const CDataManager&) = delete;

  // A later registration under the same name replaces the earlier one.
  void Register(const std::string& name, IData* module);
  void Unregister(const std::string& name);

  // IDataManager:
  IData* GetData(const std::string& name) override;

 private:
  std::map<std::string, IData*> modules_;
};
