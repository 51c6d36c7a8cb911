#include "ModuleSet.h"

#include "core/DataManager.h"

namespace modules {

ModuleSet::ModuleSet() = default;
ModuleSet::~ModuleSet() = default;

void ModuleSet::RegisterAll(CDataManager& data) {}

}  // namespace modules
