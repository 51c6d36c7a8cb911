// The host's data manager: data modules by name.
#pragma once

#include <string>

#include "host/IData.h"

class IDataManager {
 public:
  virtual ~IDataManager() = default;
  // The module registered under `name`, or null.
  virtual IData* GetData(const std::string& name) = 0;
};

IDataManager* AfxGetDataManager();

// The module under `name` as T, or null when absent or of another kind.
template <typename T>
T* GetDataAs(const std::string& name) {
  return dynamic_cast<T*>(AfxGetDataManager()->GetData(name));
}
