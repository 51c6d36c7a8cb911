// Colours by name, as the skin defines them.
#pragma once

#include <map>
#include <string>

#include "WinDefs.h"

class CColorMgr {
 public:
  static CColorMgr& GetInstance();
  // An unknown name gives 0.
  DWORD GetColor(const std::string& name) const;
  void SetColor(const std::string& name, DWORD argb);

 private:
  std::map<std::string, DWORD> colors_;
};
