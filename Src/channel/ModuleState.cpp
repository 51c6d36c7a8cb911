/*
 * Hands out one object, built on the first call, to every caller.
 */
#include "channel/ModuleState.h"

ModuleState& GetModuleState() {
  static ModuleState state;
  return state;
}
