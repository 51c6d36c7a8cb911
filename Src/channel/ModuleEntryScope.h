// Marks an entry into the module that may run a nested loop: a dialog, a
// message box, a popup menu or a picker. While one is on the stack the host
// may end the module (JxDllExit) or close the main frame from inside that
// loop; what would free a page or the channel under its own stack then waits
// for the entry that returns last.
#pragma once

#include <functional>

class ModuleEntryScope {
 public:
  ModuleEntryScope();
  ModuleEntryScope(const ModuleEntryScope&) = delete;
  ModuleEntryScope& operator=(const ModuleEntryScope&) = delete;
  ~ModuleEntryScope();

  static bool IsInside();
  // Runs `work` now outside every entry, otherwise once the last one returns
  // (in the order of the calls).
  static void RunWhenLeft(std::function<void()> work);
};
