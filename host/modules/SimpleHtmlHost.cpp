/*
 * Makes each view with new; its Release ends it.
 */
#include "SimpleHtmlHost.h"

#include "NullHtmlView.h"

namespace modules {

IInterProcessHtmlView* SimpleHtmlHost::CreateHtmlView(int kind) { return new NullHtmlView(kind); }

}  // namespace modules
