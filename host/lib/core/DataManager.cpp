/*
 * Maps names to modules held as plain pointers; a null registration is reported and changes
 * nothing, so GetData returns null just for names without a module.
 */
#include "core/DataManager.h"

#include "JxLib/Diagnostics.h"

void CDataManager::Register(const std::string& name, IData* module) {
  if (!module) {
    JxLib::DiagnosticAssert("module", "CDataManager::Register: null module for " + name);
    return;
  }
  modules_[name] = module;
}

void CDataManager::Unregister(const std::string& name) { modules_.erase(name); }

IData* CDataManager::GetData(const std::string& name) {
  auto found = modules_.find(name);
  return found == modules_.end() ? nullptr : found->second;
}
