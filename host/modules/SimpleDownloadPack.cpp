#include "SimpleDownloadPack.h"

namespace modules {

void SimpleDownloadPack::SetPackSource(const std::string& source, int kind) { source_ = source; }

}  // namespace modules
