/*
 * Keeps one process-wide map from colour name to ARGB value; setting a name again overwrites its
 * colour.
 */
#include "ui/ColorMgr.h"

CColorMgr& CColorMgr::GetInstance() {
  static CColorMgr instance;
  return instance;
}

DWORD CColorMgr::GetColor(const std::string& name) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? 0 : it->second;
}

void CColorMgr::SetColor(const std::string& name, DWORD argb) { colors_[name] = argb; }
